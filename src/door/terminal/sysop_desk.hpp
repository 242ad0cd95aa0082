#pragma once
#include <functional>

#include "console/terminal.hpp"
#include "door/common/door_caller.hpp"
#include "door/config/door_config.hpp"
#include "door/terminal/caller_output.hpp"
#include "door/terminal/door_devices.hpp"
#include "door/terminal/key_input.hpp"
#include "door/terminal/key_wait.hpp"
#include "door/terminal/time_limit.hpp"

// The sysop's desk: what the sysop's hot keys do in the key wait (system
// information, help, chat, time, shell).

namespace realm {

class SysopDesk {
 public:
  // `time` gives the minutes left; `wait` says when the caller has gone and
  // whose the last key was.
  SysopDesk(DoorCaller& caller, const DoorConfig& config, DoorDevices& devices, CallerOutput& output,
            TimeLimit& time, KeyWait& wait);

  // What a hot key from the local keyboard does; `keys` gives the game's
  // keys (the chat reads them).
  void hotKey(HotKey key, Terminal& keys);
  void showSystemInfo();
  void showHelpPanel();
  void chatMode(Terminal& keys);
  void dosShell();
  // From now on the shell hot key opens no shell: `answer` tells whoever
  // pressed it (a keyboard that is no terminal of the sysop's own).
  void refuseShell(std::function<void()> answer) {
    shellAvailable_ = false;
    shellRefusal_ = std::move(answer);
  }

 private:
  bool remote() const { return !caller_.localMode; }
  // Waits for the sysop's key under a panel, or until the caller has gone.
  void waitLocalKey();

  DoorCaller& caller_;
  const DoorConfig& config_;
  DoorDevices& devices_;
  CallerOutput& output_;
  TimeLimit& time_;
  KeyWait& wait_;
  bool shellAvailable_;  // DoorDevices::shellAvailable until refuseShell()
  std::function<void()> shellRefusal_;
};

}  // namespace realm
