#pragma once
#include <functional>

#include "door/common/door_caller.hpp"
#include "door/config/door_config.hpp"
#include "door/terminal/caller_output.hpp"
#include "door/terminal/door_devices.hpp"
#include "door/terminal/key_input.hpp"
#include "door/terminal/time_limit.hpp"

// The wait for a key, from either side: the caller's time kept once a
// second, the sysop's hot keys handed on, the inactivity limit, and the end
// of the visit when the caller has gone. It sleeps between passes.

namespace realm {

// How long output may wait for a caller who takes nothing when no
// inactivity limit is set, so that no setting lets a caller hold the door;
// and at the end of the program, when the caller has nothing more to do.
inline constexpr long long kStalledOutputLimitMs = 300'000;
inline constexpr long long kClosingStallLimitMs = 5'000;

class KeyWait {
 public:
  // What a sysop's hot key typed during the wait does.
  using HotKeyAction = std::function<void(HotKey)>;

  KeyWait(const DoorCaller& caller, const DoorConfig& config, DoorDevices& devices, KeyInput& input,
          CallerOutput& output, TimeLimit& time);

  // The next key byte from either keyboard, as it came; a hot key is given
  // to `hotKey` and the wait goes on. A byte is not yet the caller's
  // activity: keyTaken() says when it is.
  char waitKey(const HotKeyAction& hotKey);
  // The game takes a key decoded from the bytes waitKey gave: the caller's
  // activity, which starts the inactivity limit again, unless it came from
  // the caller while output was still on its way to the caller (keys typed
  // ahead of screens never read). Such a key, like bytes that make no key
  // (a terminal's report, a swallowed Ctrl-A), only has the limit looked at.
  void keyTaken();
  // Waits `milliseconds` reading no key, for the game (another caller's
  // command): the caller's time and the carrier kept as waitKey keeps
  // them; the wait does not count towards the inactivity limit.
  void pause(int milliseconds);
  // Ends the visit if the inactivity limit has passed.
  void checkIdle() { checkIdle(devices_.clock.monotonicMs()); }
  bool lastKeyRemote() const { return lastKeyRemote_; }
  // A hang-up, a lost carrier, or a local visit's keyboard gone.
  bool callerGone();
  // Local message and the end of the program, nothing sent to the caller.
  [[noreturn]] void carrierDropped();
  // The inactivity limit starts again from now (a new visit's output).
  void restartIdle();

  // Seconds without a key from either side after which the visit ends as
  // the time limit ends it, with a warning a minute before; 0 for none.
  void setIdleLimit(int seconds);
  // Whether output that has waited `stalledMs` for a caller who takes
  // nothing gives the caller up: a hang-up, the time limit, the inactivity
  // limit (kStalledOutputLimitMs without one), or, while the line takes
  // some but not all, the inactivity limit since the caller's last key.
  bool givesUpStalledOutput(long long stalledMs);
  // The program is ending: output waits a few seconds at most from now on.
  void beginClosing() { closing_ = true; }

 private:
  bool remote() const { return !caller_.localMode; }
  void endIfCallerGone();
  // The caller's output is still on its way (a remote visit only).
  bool outputUndelivered();
  // Warns or ends the visit once the inactivity limit is near or reached.
  void checkIdle(long long nowMs);
  // The time until the wait must look again (the status line, the
  // inactivity warning and limit); -1 when nothing is due.
  int msUntilDue(long long nowMs, long long nextStatusMs);

  const DoorCaller& caller_;
  const DoorConfig& config_;
  DoorDevices& devices_;
  KeyInput& input_;
  CallerOutput& output_;
  TimeLimit& time_;
  bool lastKeyRemote_ = false;
  long long idleLimitMs_ = 0;
  long long lastKeyMs_ = 0;  // monotonic time of the last key, or of the start
  bool idleWarned_ = false;
  // The caller was given up in the middle of output because the inactivity
  // limit had passed: the visit ends as the limit ends it.
  bool outputGivenUpIdle_ = false;
  bool closing_ = false;
  long long nextPauseStatusMs_ = 0;
};

}  // namespace realm
