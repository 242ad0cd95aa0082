#pragma once
#include <functional>
#include <string_view>

#include "console/terminal.hpp"
#include "door/common/door_caller.hpp"
#include "door/config/door_config.hpp"
#include "door/terminal/caller_output.hpp"
#include "door/terminal/door_devices.hpp"
#include "door/terminal/elapsed_time.hpp"
#include "door/terminal/key_input.hpp"

// The sysop's desk in the terminal, which lives in the key wait: the status
// line with the caller's time, the time limit, the loss of carrier and the
// sysop's hot keys (system information, help, chat, time, shell).

namespace realm {

class KeyWait;

class SysopDesk {
 public:
  // `keys` gives the game's keys (the chat reads them); `wait` says when the
  // caller has gone.
  SysopDesk(DoorCaller& caller, const DoorConfig& config, DoorDevices& devices, CallerOutput& output,
               Terminal& keys, KeyWait& wait);

  int minutesLeft();
  // How long until keepTime ends the visit (0 or less: at once).
  long long msUntilTimeLimit();
  // Once a second of every key wait: the status line when it is on; the
  // time limit either way.
  // Mended: with the status line off the caller was never timed out, so a
  // caller who kept typing held the one-at-a-time game for as long as the
  // connection lasted. The limit holds whatever the status line; only the
  // line itself stays hidden.
  void keepTime();
  // Redraws the status line on row 25 and ends the visit when fewer than 2
  // minutes are left.
  void updateStatusLine();
  [[noreturn]] void endForTimeLimit();
  // Local message and the end of the program, nothing sent to the caller.
  [[noreturn]] void carrierDropped();

  // What a hot key from the local keyboard does.
  void hotKey(HotKey key);
  void showSystemInfo();
  void showHelpPanel();
  void chatMode();
  void dosShell();
  // From now on the shell hot key opens no shell: `answer` tells whoever
  // pressed it (a keyboard that is no terminal of the sysop's own).
  void refuseShell(std::function<void()> answer) {
    shellAvailable_ = false;
    shellRefusal_ = std::move(answer);
  }
  bool statusRedraw() const { return statusRedraw_; }

 private:
  bool remote() const { return !caller_.localMode; }
  void writeStatusText(int column, std::string_view text);
  // Waits for the sysop's key under a panel, or until the caller has gone.
  void waitLocalKey();

  DoorCaller& caller_;
  const DoorConfig& config_;
  DoorDevices& devices_;
  CallerOutput& output_;
  Terminal& keys_;
  KeyWait& wait_;
  VisitTimer timer_;
  bool statusRedraw_ = true;
  bool shellAvailable_;  // DoorDevices::shellAvailable until refuseShell()
  std::function<void()> shellRefusal_;
};

}  // namespace realm
