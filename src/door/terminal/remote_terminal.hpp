#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/terminal.hpp"
#include "door/common/door_caller.hpp"
#include "door/config/door_config.hpp"
#include "door/terminal/caller_keys.hpp"
#include "door/line/telnet_filter.hpp"
#include "door/terminal/door_devices.hpp"
#include "door/terminal/elapsed_time.hpp"
#include "door/terminal/terminal_texts.hpp"
#include "platform/time/clock.hpp"

// The door's two-ended terminal: everything shown goes to the caller over
// the line and to the sysop's local screen; keys come from either side.
// It also carries the sysop console that lives in the key wait: the status
// line with the caller's time, the time limit, the loss of carrier and the
// sysop's hot keys (system information, help, chat, time, shell).

namespace realm {

// How long output may wait for a caller who takes nothing when no
// inactivity limit is set, so that no setting lets a caller hold the door;
// and at the end of the program, when the caller has nothing more to do.
inline constexpr long long kStalledOutputLimitMs = 300'000;
inline constexpr long long kClosingStallLimitMs = 5'000;

class RemoteTerminal final : public Terminal {
 public:
  RemoteTerminal(DoorCaller& caller, const DoorConfig& config, DoorDevices devices);

  // --- The game's terminal -------------------------------------------------
  void sendText(std::string_view text) override;
  void sendLine(std::string_view text) override;
  void setForeground(int colour) override;
  void clearScreens() override;
  char getKey() override;
  void showFile(std::string_view baseName) override;
  std::string firstName() const override { return caller_.firstName; }
  std::string lastName() const override { return caller_.lastName; }

  // --- The rest of the door's output and input ---------------------------
  void morePrompt();
  void setBackground(int colour);
  void setLocalForeground(int colour);
  void setLocalBackground(int colour);
  bool keyWaiting();
  char waitKey();
  bool fileExists(const std::filesystem::path& name) const;
  // Paging on, line count 1, no key held back; the colours of the local
  // screen become the current local colours.
  void startOutput();
  // Sends what is queued for the caller and brings the sysop's view up to
  // date: before every wait and delay, and at the end.
  void flushOutput();
  // A line on the local screen only.
  void writeLocalLine(std::string_view text);

  // --- The inactivity limit -----------------------------------------------
  // Seconds without a key from either side after which the visit ends as
  // the time limit ends it, with a warning a minute before; 0 for none.
  void setIdleLimit(int seconds);
  // Whether output that has waited `stalledMs` for a caller who takes
  // nothing gives the caller up: a hang-up, the time limit, or the
  // inactivity limit (kStalledOutputLimitMs without one).
  bool givesUpStalledOutput(long long stalledMs);
  // The program is ending: output waits a few seconds at most from now on.
  void beginClosing() { closing_ = true; }

  // --- The sysop console --------------------------------------------------
  int minutesLeft();
  // Redraws the status line on row 25 and ends the visit when fewer than 2
  // minutes are left.
  void updateStatusLine();
  // Once a second of every key wait: the status line when it is on; the
  // time limit either way.
  // Mended: with the status line off the caller was never timed out, so a
  // caller who kept typing held the one-at-a-time game for as long as the
  // connection lasted. The limit holds whatever the status line; only the
  // line itself stays hidden.
  void keepTime();
  // How long until keepTime ends the visit (0 or less: at once).
  long long msUntilTimeLimit();
  [[noreturn]] void endForTimeLimit();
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
  // Local message and the end of the program, nothing sent to the caller.
  [[noreturn]] void carrierDropped();

  // --- State, for the start-up and for tests ------------------------------
  int lineCount() const { return lineCount_; }
  bool pagingOn() const { return pagingOn_; }
  void setPagingOn(bool on) { pagingOn_ = on; }
  bool ansiLocal() const { return ansiLocal_; }
  bool lastKeyRemote() const { return lastKeyRemote_; }
  // Keys decoded and not yet returned, or part of a sequence held back.
  bool keysHeldBack() const { return decoder_.keyWaiting() || decoder_.inSequence(); }
  bool statusRedraw() const { return statusRedraw_; }
  int localForeground() const { return localForeground_; }
  int localBackground() const { return localBackground_; }

 private:
  bool remote() const { return !caller_.localMode; }
  void sendRemote(std::string_view bytes);
  void writeLocal(std::string_view text);
  // The local screen's colours, as the current local colours.
  void takeScreenColours();
  std::optional<char> receiveRemote();
  bool remoteKeyWaiting();
  bool takeLocalKey(std::optional<char>& key);
  void waitLocalKey();
  void writeStatusText(int column, std::string_view text);
  bool callerGone();
  void endIfCallerGone();
  // Warns or ends the visit once the inactivity limit is near or reached.
  void checkIdle(long long nowMs);
  // The time until the key wait must look again (the status line, the
  // inactivity warning and limit); -1 when nothing is due.
  int msUntilDue(long long nowMs, long long nextStatusMs);

  DoorCaller& caller_;
  const DoorConfig& config_;
  DoorDevices devices_;
  CarriageReturnFolder folder_;

  int lineCount_ = 1;
  bool pagingOn_ = true;
  bool ansiLocal_ = false;
  int localForeground_ = 7;
  int localBackground_ = 0;
  CallerKeyDecoder decoder_;
  // A caller's key already taken off the line by keyWaiting().
  std::optional<char> remoteAhead_;
  bool lastKeyRemote_ = false;
  bool statusRedraw_ = true;
  long long idleLimitMs_ = 0;
  long long lastKeyMs_ = 0;  // monotonic time of the last key, or of the start
  bool idleWarned_ = false;
  bool closing_ = false;
  bool shellAvailable_;  // DoorDevices::shellAvailable until refuseShell()
  std::function<void()> shellRefusal_;
};

}  // namespace realm
