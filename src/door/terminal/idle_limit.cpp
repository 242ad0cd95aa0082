// The inactivity half of the key wait: a caller who types nothing, or who
// has stopped reading, cannot keep the door (and so the game) to himself.

#include <algorithm>

#include "door/terminal/remote_terminal.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm {

namespace {

// The warning comes a minute before the limit; before a limit of two
// minutes or less, half-way.
long long warningAfterMs(long long limitMs) { return limitMs > 120'000 ? limitMs - 60'000 : limitMs / 2; }

}  // namespace

void RemoteTerminal::setIdleLimit(int seconds) {
  idleLimitMs_ = seconds > 0 ? seconds * 1000LL : 0;
  idleWarned_ = false;
}

void RemoteTerminal::checkIdle(long long nowMs) {
  if (idleLimitMs_ <= 0) return;
  const long long idleMs = nowMs - lastKeyMs_;
  if (idleMs >= idleLimitMs_) {
    // The visit ends as the time limit ends it, but without a "<More>" in
    // between: its key wait would find the limit passed again.
    pagingOn_ = false;
    sendLine("");
    sendLine(kIdleLimitExceeded);
    sendLine("");
    flushOutput();
    throw ProgramExit(0, "idle limit");
  }
  if (!idleWarned_ && idleMs >= warningAfterMs(idleLimitMs_)) {
    idleWarned_ = true;
    // Sent as text, not counted: a "<More>" here would wait for the very
    // key the caller is not typing.
    sendText("\r\n");
    // The warning names the time it really leaves ("within 10 seconds" for
    // --idle=20), not always a minute.
    sendText(idleWarning(idleLimitMs_ - warningAfterMs(idleLimitMs_)));
    sendText("\r\n");
  }
}

int RemoteTerminal::msUntilDue(long long nowMs, long long nextStatusMs) {
  long long due = -1;
  auto consider = [&](long long atMs) { due = due < 0 ? atMs : std::min(due, atMs); };
  // Without the status line the wait wakes only when the time limit falls.
  consider(config_.statusLine ? nextStatusMs : std::max(nextStatusMs, nowMs + msUntilTimeLimit()));
  if (idleLimitMs_ > 0) consider(lastKeyMs_ + (idleWarned_ ? idleLimitMs_ : warningAfterMs(idleLimitMs_)));
  if (due < 0) return -1;
  return static_cast<int>(std::clamp(due - nowMs, 0LL, 24LL * 3600 * 1000));
}

bool RemoteTerminal::givesUpStalledOutput(long long stalledMs) {
  if (devices_.wait.hangup()) return true;
  if (minutesLeft() < 2) return true;
  if (closing_ && stalledMs >= kClosingStallLimitMs) return true;
  return stalledMs >= (idleLimitMs_ > 0 ? idleLimitMs_ : kStalledOutputLimitMs);
}

}  // namespace realm
