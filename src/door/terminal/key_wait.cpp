#include "door/terminal/key_wait.hpp"

#include <algorithm>

#include "door/terminal/terminal_texts.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm {

namespace {

// The warning comes a minute before the limit; before a limit of two
// minutes or less, half-way.
long long warningAfterMs(long long limitMs) { return limitMs > 120'000 ? limitMs - 60'000 : limitMs / 2; }

}  // namespace

KeyWait::KeyWait(const DoorCaller& caller, const DoorConfig& config, DoorDevices& devices, KeyInput& input,
                 CallerOutput& output, TimeLimit& time)
    : caller_(caller), config_(config), devices_(devices), input_(input), output_(output), time_(time) {
  lastKeyMs_ = devices_.clock.monotonicMs();
}

bool KeyWait::callerGone() {
  if (devices_.wait.hangup()) return true;
  if (remote()) return !devices_.lineHolder.line() || devices_.lineHolder.line()->carrierLost();
  // With nobody left at the keyboard of a local visit no key can come: the
  // wait ends as a lost caller does.
  return devices_.keyboard.closed() && !devices_.keyboard.keyPressed();
}

void KeyWait::carrierDropped() {
  output_.writeLocalLine("");
  output_.writeLocalLine(kCarrierDropped);
  if (devices_.showScreen) devices_.showScreen();
  throw ProgramExit(0, devices_.wait.hangup() ? "hang-up signal" : "carrier lost");
}

void KeyWait::endIfCallerGone() {
  if (!callerGone()) return;
  if (!outputGivenUpIdle_ || devices_.wait.hangup()) carrierDropped();
  output_.writeLocalLine("");
  output_.writeLocalLine(kIdleLimitExceeded);
  if (devices_.showScreen) devices_.showScreen();
  throw ProgramExit(0, "idle limit");
}

bool KeyWait::outputUndelivered() {
  Line* line = devices_.lineHolder.line();
  return remote() && line && line->outputPending();
}

void KeyWait::keyTaken() {
  const long long now = devices_.clock.monotonicMs();
  if (lastKeyRemote_ && outputUndelivered()) {
    checkIdle(now);
    return;
  }
  lastKeyMs_ = now;
  idleWarned_ = false;
}

void KeyWait::restartIdle() {
  lastKeyMs_ = devices_.clock.monotonicMs();
  idleWarned_ = false;
}

char KeyWait::waitKey(const HotKeyAction& hotKey) {
  lastKeyRemote_ = false;
  bool firstPass = true;
  long long nextStatus = 0;
  for (;;) {
    endIfCallerGone();

    std::optional<char> key;
    // Mended: a key typed at the local keyboard no longer throws away a
    // caller's key read in the same pass; the caller's key waits on the
    // line for the next pass.
    if (std::optional<LocalKey> local = input_.takeLocalKey()) {
      lastKeyRemote_ = false;
      if (local->hotKey) hotKey(*local->hotKey);
      key = local->key;
    } else if (remote()) {
      key = input_.receiveRemote();
      if (key) lastKeyRemote_ = true;
    }

    const long long now = devices_.clock.monotonicMs();
    if (firstPass || now >= nextStatus) {
      time_.keepTime();
      nextStatus = now + 1000;
    }
    firstPass = false;
    if (key) return *key;
    checkIdle(now);

    output_.flush();
    if (!input_.keyWaiting()) {
      // The carrier can go between the test at the top and this wait (found
      // by the look for a key just above, or by the flush), and with no
      // status line the wait has no limit: a line that is gone is never
      // waited on, and the loss ends the visit here.
      endIfCallerGone();
      devices_.wait.waitForInput(remote(), msUntilDue(devices_.clock.monotonicMs(), nextStatus));
    }
  }
}

void KeyWait::pause(int milliseconds) {
  endIfCallerGone();
  const long long now = devices_.clock.monotonicMs();
  if (now >= nextPauseStatusMs_) {
    time_.keepTime();
    nextPauseStatusMs_ = now + 1000;
  }
  checkIdle(now);
  output_.flush();
  devices_.clock.delay(milliseconds);
  // The caller typed the key the game is busy with: the time the game
  // makes them wait is none of their idleness, and no warning asks them
  // for a key that nothing would read.
  lastKeyMs_ += devices_.clock.monotonicMs() - now;
}

void KeyWait::setIdleLimit(int seconds) {
  idleLimitMs_ = seconds > 0 ? seconds * 1000LL : 0;
  idleWarned_ = false;
}

void KeyWait::checkIdle(long long nowMs) {
  if (idleLimitMs_ <= 0) return;
  const long long idleMs = nowMs - lastKeyMs_;
  if (idleMs >= idleLimitMs_) {
    // The visit ends as the time limit ends it, but without a "<More>" in
    // between: its key wait would find the limit passed again.
    output_.setPagingOn(false);
    output_.sendLine("");
    output_.sendLine(kIdleLimitExceeded);
    output_.sendLine("");
    output_.flush();
    throw ProgramExit(0, "idle limit");
  }
  if (!idleWarned_ && idleMs >= warningAfterMs(idleLimitMs_)) {
    idleWarned_ = true;
    // Sent as text, not counted: a "<More>" here would wait for the very
    // key the caller is not typing.
    output_.sendText("\r\n");
    // The warning names the time it really leaves ("within 10 seconds" for
    // --idle=20), not always a minute.
    output_.sendText(idleWarning(idleLimitMs_ - warningAfterMs(idleLimitMs_)));
    output_.sendText("\r\n");
  }
}

int KeyWait::msUntilDue(long long nowMs, long long nextStatusMs) {
  long long due = -1;
  auto consider = [&](long long atMs) { due = due < 0 ? atMs : std::min(due, atMs); };
  // Without the status line the wait wakes only when the time limit falls.
  consider(config_.statusLine ? nextStatusMs : std::max(nextStatusMs, nowMs + time_.msUntilTimeLimit()));
  if (idleLimitMs_ > 0) consider(lastKeyMs_ + (idleWarned_ ? idleLimitMs_ : warningAfterMs(idleLimitMs_)));
  if (due < 0) return -1;
  return static_cast<int>(std::clamp(due - nowMs, 0LL, 24LL * 3600 * 1000));
}

bool KeyWait::givesUpStalledOutput(long long stalledMs) {
  if (devices_.wait.hangup()) return true;
  if (time_.minutesLeft() < 2) return true;
  if (closing_ && stalledMs >= kClosingStallLimitMs) return true;
  // A caller who takes a trickle of output (a few bytes every few seconds)
  // never stalls it for long, and whose keys, typed ahead of it, are no
  // activity: the inactivity limit still ends the visit, here in the
  // middle of the output if it falls there.
  if (idleLimitMs_ > 0 && devices_.clock.monotonicMs() - lastKeyMs_ >= idleLimitMs_) {
    outputGivenUpIdle_ = true;
    return true;
  }
  return stalledMs >= (idleLimitMs_ > 0 ? idleLimitMs_ : kStalledOutputLimitMs);
}

}  // namespace realm
