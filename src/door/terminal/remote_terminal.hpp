#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ansi/ansi_display.hpp"
#include "console/terminal.hpp"
#include "door/common/door_caller.hpp"
#include "door/config/door_config.hpp"
#include "door/line/serial_link.hpp"
#include "door/line/telnet_filter.hpp"
#include "platform/clock.hpp"
#include "platform/command_processor.hpp"
#include "platform/keyboard.hpp"
#include "platform/line.hpp"
#include "platform/local_screen.hpp"

// The door's two-ended terminal: everything shown goes to the caller over
// the line and to the sysop's local screen; keys come from either side.
// It also carries the sysop console that lives in the key wait: the status
// line with the caller's time, the time limit, the loss of carrier and the
// sysop's hot keys (system information, help, chat, time, shell).

namespace realm {

// Where the key wait sleeps between passes.
class InputWait {
 public:
  virtual ~InputWait() = default;
  // Blocks until a byte may have arrived on the local keyboard (and on the
  // caller's line when `lineToo`), or `timeoutMs` have passed; -1 waits
  // without a limit.
  virtual void waitForInput(bool lineToo, int timeoutMs) = 0;
  // True once the program has been told to hang up (SIGHUP, SIGTERM).
  virtual bool hangup() { return false; }
};

// poll() on the line, the keyboard and the hang-up signal.
class PollInputWait final : public InputWait {
 public:
  PollInputWait(Line* line, Keyboard& keyboard) : line_(line), keyboard_(keyboard) {}
  void waitForInput(bool lineToo, int timeoutMs) override;
  bool hangup() override { return hangupSignalled(); }

 private:
  Line* line_;
  Keyboard& keyboard_;
};

// What the terminal works with; the real machine's parts or tests' fakes.
struct DoorDevices {
  SerialLink& link;  // the caller's line (not used in local mode)
  Keyboard& keyboard;
  LocalScreen& screen;
  ansi::AnsiDisplay& ansi;
  Clock& clock;
  InputWait& wait;
  CommandProcessor& commandProcessor;
  // Brings the sysop's view up to date with the local screen; may be empty.
  std::function<void()> showScreen;
  // Gives the sysop's terminal back in its normal mode for the shell, and
  // takes it again after; may be empty.
  std::function<void()> releaseSysop;
  std::function<void()> retakeSysop;
  // Where showFile looks for files.
  std::filesystem::path directory = ".";
  // The sysop's shell may run: the keyboard is a terminal of the sysop's
  // own, never a caller's line.
  bool shellAvailable = true;
};

// Hours, minutes and seconds since the visit began.
struct ElapsedTime {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  bool operator==(const ElapsedTime&) const = default;
};
// Time of day `now` against `start`: a current hour below the start hour
// counts as the next day; a clock set back gives 0 hours and minutes.
ElapsedTime elapsedTime(const TimeOfDay& start, const TimeOfDay& now);

// The pure decoding of the caller's cursor keys.
inline constexpr char kKeyUp = 5;      // Ctrl-E
inline constexpr char kKeyDown = 24;   // Ctrl-X
inline constexpr char kKeyRight = 4;   // Ctrl-D
inline constexpr char kKeyLeft = 19;   // Ctrl-S

inline constexpr const char* kMorePrompt = "<More>";
inline constexpr const char* kFilePausePrompt = "Continue,Stop,Non-stop ? ";
inline constexpr const char* kTimeLimitExceeded = "(*** Time limit exceeded ***)";
inline constexpr const char* kCarrierDropped = "Carrier Dropped, returning to bbs.";
inline constexpr const char* kSysopStandBy = "Sysop using system, please stand-by....";
inline constexpr const char* kChatEnabled = "Chat mode enabled. ESC exits.";
inline constexpr const char* kIdleWarning = "(*** No key for a while: press a key within a minute to stay ***)";
inline constexpr const char* kIdleLimitExceeded = "(*** Inactivity limit exceeded ***)";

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
  // Paging on, line count 1, no key pushed back; the colours of the local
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
  void showSystemInfo();
  void showHelpPanel();
  void chatMode();
  void dosShell();
  // Local message and the end of the program, nothing sent to the caller.
  [[noreturn]] void carrierDropped();

  // --- State, for the start-up and for tests ------------------------------
  int lineCount() const { return lineCount_; }
  bool pagingOn() const { return pagingOn_; }
  void setPagingOn(bool on) { pagingOn_ = on; }
  bool ansiLocal() const { return ansiLocal_; }
  bool lastKeyRemote() const { return lastKeyRemote_; }
  std::optional<char> pushedBackKey() const { return pushedBackKey_; }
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
  int msUntilDue(long long nowMs, long long nextStatusMs) const;

  DoorCaller& caller_;
  const DoorConfig& config_;
  DoorDevices devices_;
  CarriageReturnFolder folder_;

  int lineCount_ = 1;
  bool pagingOn_ = true;
  bool ansiLocal_ = false;
  int localForeground_ = 7;
  int localBackground_ = 0;
  std::optional<char> pushedBackKey_;
  // A caller's key already taken off the line by keyWaiting().
  std::optional<char> remoteAhead_;
  bool lastKeyRemote_ = false;
  bool statusRedraw_ = true;
  long long idleLimitMs_ = 0;
  long long lastKeyMs_ = 0;  // monotonic time of the last key, or of the start
  bool idleWarned_ = false;
  bool closing_ = false;
};

}  // namespace realm
