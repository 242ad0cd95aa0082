// The remote terminal's wait for a key: the status line kept current, the
// inactivity limit, and the end of the visit when the caller has gone.

#include "door/terminal/remote_terminal.hpp"

namespace realm {

bool RemoteTerminal::callerGone() {
  if (devices_.wait.hangup()) return true;
  if (remote()) return !devices_.lineHolder.line() || devices_.lineHolder.line()->carrierLost();
  // With nobody left at the keyboard of a local visit no key can come: the
  // wait ends as a lost caller does.
  return devices_.keyboard.closed() && !devices_.keyboard.keyPressed();
}

void RemoteTerminal::endIfCallerGone() {
  if (callerGone()) carrierDropped();
}

char RemoteTerminal::waitKey() {
  lastKeyRemote_ = false;
  bool firstPass = true;
  long long nextStatus = 0;
  for (;;) {
    endIfCallerGone();

    std::optional<char> key;
    // Mended: a key typed at the local keyboard no longer throws away a
    // caller's key read in the same pass; the caller's key waits on the
    // line for the next pass.
    if (takeLocalKey(key)) {
      lastKeyRemote_ = false;
    } else if (remote()) {
      key = receiveRemote();
      if (key) lastKeyRemote_ = true;
    }

    const long long now = devices_.clock.monotonicMs();
    if (firstPass || now >= nextStatus) {
      keepTime();
      nextStatus = now + 1000;
    }
    firstPass = false;
    if (key) {
      lastKeyMs_ = now;
      idleWarned_ = false;
      return *key;
    }
    checkIdle(now);

    flushOutput();
    if (!keyWaiting()) {
      // The carrier can go between the test at the top and this wait (found
      // by the look for a key just above, or by the flush), and with no
      // status line the wait has no limit: a line that is gone is never
      // waited on, and the loss ends the visit here.
      endIfCallerGone();
      devices_.wait.waitForInput(remote(), msUntilDue(devices_.clock.monotonicMs(), nextStatus));
    }
  }
}

}  // namespace realm
