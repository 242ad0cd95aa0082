#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "door/common/door_caller.hpp"
#include "door/common/local_teletype.hpp"
#include "door/config/door_config.hpp"
#include "platform/time/clock.hpp"

// The door's start-up: configuration, the "/C" switch, the caller (drop
// file, local mode or the maintenance pseudo-caller), the line and the
// default colours.

namespace realm {

// What the start-up asks of the caller's line and the remote terminal.
// The line's owner plugs in its implementation; every step has a default
// that does nothing, for runs without a line.
class DoorLineControl {
 public:
  virtual ~DoorLineControl() = default;
  // Start values of the line and terminal state (line closed, no key
  // pushed back) and the handler that closes the line on every way out.
  virtual void prepare() {}
  // The serial port number (the configured or delivered port minus 1).
  virtual void setPortNumber(int /*portNumber*/) {}
  // Opens the caller's line at this speed, with its local message.
  virtual void openLine(int /*baudRate*/) {}
  // The caller plays at the local keyboard: no line is opened.
  virtual void playLocally() {}
  // Sends the default colours to the caller (foreground, then background);
  // the terminal sends nothing to a caller without ANSI.
  virtual void sendDefaultColours(int /*foreground*/, int /*background*/) {}
  // Paging on and the line count restarted at 1.
  virtual void startOutput() {}
};

struct DoorStart {
  DoorConfig& config;
  DoorCaller& caller;
  LocalTeletype& local;
  Clock& clock;
  DoorLineControl& line;
  // The command-line parameters, "--" options already taken out.
  std::vector<std::string> parameters;
  // Where Config.dor and the drop files are.
  std::filesystem::path directory = ".";
  // The drop file named on the command line (--dropfile), read instead of
  // the configured type's file in `directory`.
  std::optional<std::filesystem::path> dropFile = std::nullopt;
  // --identity=real: the caller's names come from the BBS's real name
  // rather than its login name, where the drop file has both.
  bool identityFromRealName = false;
  // --ansi: the caller from the drop file gets ANSI colour, whatever
  // graphics the file gives.
  bool ansi = false;
};

// The two banner lines written at every start.
inline constexpr const char* kBannerTitle = "Realmholds door kit";
inline constexpr const char* kBannerCredit = "Written for the Realmholds game of world politics";

// Runs the start-up. Returns with the caller known and the line open, or
// ends the program (ProgramExit 0) after the setup editor or a drop-file
// error. A caller from the drop file (readDropFile, with Config.dor's BBS
// type and the start's options) never plays in local mode: the line a BBS
// hands over is the caller's.
void doorStart(DoorStart& start);

// The caller's identity under the BBS's real name, where the login name
// gave the identity (no --identity=real) and the drop file has a real name
// apart from it; empty otherwise.
std::string realNameIdentity(const DoorCaller& caller, bool identityFromRealName);

// The local panel of the caller's data, then, when someone watches the
// local screen, a pause of one second.
void showComInfo(const DoorCaller& caller, LocalTeletype& local, Clock& clock);

}  // namespace realm
