#include "door/start/door_start.hpp"

#include "console/caller_identity.hpp"
#include "door/common/caller_lines.hpp"
#include "door/common/door_text.hpp"
#include "door/config/door_config_io.hpp"
#include "door/config/setup_editor.hpp"
#include "door/dropfiles/drop_files.hpp"
#include "door/dropfiles/drop_line_values.hpp"
#include "door/start/command_line.hpp"
#include "platform/files/runtime_error.hpp"
#include "text/number_format.hpp"

namespace realm {

namespace {

// "Please enter your ... name:", ">" and the typed line, cut and upper-cased.
std::string askName(LocalTeletype& local, const char* question) {
  local.writeLine(question);
  local.write(">");
  return upperCase(cutText(local.readLine(), kCallerNameLength));
}

}  // namespace

void showComInfo(const DoorCaller& caller, LocalTeletype& local, Clock& clock) {
  local.writeLine();
  local.writeLine("Com port information");
  for (const std::string& line : callerInfoLines(caller)) local.writeLine(line);
  local.writeLine();
  // Linux: the pause gives the sysop time to read the panel; with nobody watching
  // the local screen it would only keep the caller waiting a second.
  if (local.watched()) clock.delay(1000);
}

namespace {

void showBanner(LocalTeletype& local) {
  local.clear();
  local.writeLine(kBannerTitle);
  local.writeLine(kBannerCredit);
  local.writeLine();
  local.writeLine("Initializing....");
}

// Config.dor, and the local screen in its colours.
void loadConfig(DoorStart& start) {
  readConfig(start.config, start.local, start.directory);
  start.local.setColourDisplay(start.config.colourDisplay);
  start.local.setForeground(start.config.foreground);
  start.local.setBackground(start.config.background);
}

// The caller the BBS's drop file names.
void callerFromDropFile(DoorStart& start) {
  DoorCaller& caller = start.caller;
  readDropFile({start.config.bbsType, start.parameters, start.directory, start.dropFile, start.identityFromRealName,
                start.ansi},
               caller, start.local);
  // Mended: a drop file that called the caller local (COM0, a local speed,
  // comm type 0) made the caller's own terminal the sysop's keyboard, hot
  // keys and shell included, and sent a caller on a pipe nothing at all.
  // The line a BBS hands over is always the caller's: only "/L" and the
  // maintenance words play locally.
  caller.localMode = false;
  showComInfo(caller, start.local, start.clock);
}

// The sysop at the local keyboard, who types the caller's names.
void localCaller(DoorCaller& caller, LocalTeletype& local) {
  caller.localMode = true;
  local.clear();
  local.writeLine("Local mode operation enabled.");
  local.writeLine();
  caller.firstName = askName(local, "Please enter your first name:");
  caller.lastName = askName(local, "Please enter your last name:");
  caller.graphicsLevel = 3;
  caller.timeAllowed = 120;
  caller.accessLevel = 255;
}

void maintenanceCaller(DoorCaller& caller) {
  caller.localMode = true;
  caller.firstName = "SYSTEM";
  caller.lastName = "MAINT";
  caller.timeAllowed = 120;
  caller.graphicsLevel = 3;
}

// The caller's line opened (or local play chosen) and the first output sent.
void openCallerLine(DoorStart& start, int defaultForeground, int defaultBackground) {
  DoorCaller& caller = start.caller;
  caller.ansiCapable = caller.graphicsLevel >= 3;
  if (caller.localMode)
    start.line.playLocally();
  else
    start.line.openLine(caller.baudRate);
  start.line.sendDefaultColours(defaultForeground, defaultBackground);
  start.line.startOutput();
  caller.timeCredit = 0;
}

}  // namespace

void doorStart(DoorStart& start) {
  DoorConfig& config = start.config;
  DoorCaller& caller = start.caller;
  LocalTeletype& local = start.local;
  const StartMode mode = startMode(start.parameters);

  caller.nodeNumber = 0;
  start.line.prepare();

  showBanner(local);
  loadConfig(start);
  const int defaultForeground = config.foreground;
  const int defaultBackground = config.background;

  if (mode == StartMode::kSetup) {
    setupEditor(config, local);
    saveConfig(config, local, start.directory);
    throw ProgramExit(0, "setup editor");
  }

  caller.visitStart = start.clock.now();
  caller.comPort = static_cast<std::uint8_t>(config.comPort);

  if (mode == StartMode::kDropFile) {
    callerFromDropFile(start);
  } else if (mode == StartMode::kLocal) {
    localCaller(caller, local);
  }

  start.line.setPortNumber(caller.comPort - 1);

  if (mode == StartMode::kMaintenance) maintenanceCaller(caller);

  openCallerLine(start, defaultForeground, defaultBackground);
}

std::string realNameIdentity(const DoorCaller& caller, bool identityFromRealName) {
  if (identityFromRealName || caller.realName.empty()) return {};
  DoorCaller byRealName = caller;
  drop_line::useRealName(byRealName);
  const std::string identity = callerIdentity(displayName(byRealName.firstName, byRealName.lastName));
  return identity == callerIdentity(displayName(caller.firstName, caller.lastName)) ? std::string() : identity;
}

}  // namespace realm
