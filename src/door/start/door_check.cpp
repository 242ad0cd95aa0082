#include "door/start/door_check.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/caller_identity.hpp"
#include "door/config/door_config_io.hpp"
#include "door/dropfiles/drop_file_advice.hpp"
#include "door/dropfiles/drop_file_path.hpp"
#include "door/dropfiles/drop_files.hpp"
#include "door/line/line_description.hpp"
#include "door/start/door_check_report.hpp"
#include "door/start/door_start.hpp"
#include "platform/pc/cp437.hpp"
#include "platform/pc/local_screen.hpp"
#include "platform/files/runtime_error.hpp"
#include "platform/files/presence_board.hpp"
#include "platform/files/visit_lock.hpp"
#include "world/commit_generation.hpp"
#include "world/tables.hpp"

namespace realm {

namespace {

// The check's own code for a drop file and line that read well but give a
// visit nothing to play: no caller name, no minutes or no caller.
constexpr int kUnplayableExit = 1;

// More minutes than a day: most likely seconds.
constexpr int kMinutesInADay = 24 * 60;

std::string typeText(int type) { return "BBS type " + std::to_string(type) + " (" + shownBbsTypeName(type) + ")"; }

// A type not listed here gets one of the "none" texts of dropFileText, so a new type that reads a
// file has to be added here too.
bool readsAFile(int type) {
  return type == kBbsKelp || type == kBbsRbbs15 || type == kBbsPcBoard || type == kBbsRbbs16 || type == kBbsDoor32 ||
         type == kBbsDoorSys;
}

std::string dropFileText(const DropFileChoice& choice) {
  const std::string type = typeText(choice.type);
  if (!readsAFile(choice.type)) {
    std::string text = choice.type == kBbsQuick
                           ? "none: " + type + " takes the caller from command-line parameters 1 to 6"
                           : "none: " + type + " reads no drop file, so the caller has no name and no minutes";
    // The type decides, not the option: with a type that reads no file, the path given by
    // --dropfile goes unread, and the sysop is told why.
    if (choice.named)
      text += "; the file --dropfile names is not read (its name is none the door knows: set the type with "
              "realmholds /C, or name the file DOOR32.SYS or DOOR.SYS)";
    return text;
  }
  if (!choice.named) {
    // An empty path means the game directory has no such file, so the record's name is shown in
    // place of a file name.
    if (choice.source.path.empty()) return choice.source.recordName + " of " + type + ", not in the game directory";
    return choice.source.path.filename().string() + " in the game directory, read as " + type + " from Config.dor";
  }
  return choice.source.path.string() + ", read as " + type +
         (choice.typeConfigured ? " from Config.dor (its name is none the door knows)" : ", the type its name says");
}

// The figure is printed unchanged and only remarked on. 1440 gets no note and 1441 does; 5400,
// which is 90 minutes written as seconds, is over the limit and gets it.
std::string minutesText(int minutes) {
  std::string text = std::to_string(minutes);
  if (minutes <= 0) return text + ": none, so the visit ends at its first wait for a key";
  if (minutes > kMinutesInADay)
    text += ", more than a day: a BBS that writes seconds there (WWIV does, on line 9 of DOOR32.SYS) gives 60 times "
            "the minutes, and the visit takes the figure as minutes";
  return text;
}

// Where the line of the visit comes from, and the visit's own note on it.
std::string lineText(const CommandLine& commandLine, const DoorCaller& caller, const CallerLinePlan& plan) {
  std::string text = describeLineChoice(plan.line);
  if (commandLine.line.kind != LineChoice::Kind::kStandardIo)
    text += ", as --line= says";
  else if (plan.line.kind == LineChoice::Kind::kDescriptor)
    text += ", the handle on line 2 of the drop file";
  if (plan.telnet) text += "; the door speaks telnet on it";
  if (plan.handleUnusable)
    text += "; line 2 of the drop file names descriptor " + std::to_string(caller.lineHandle) +
            ", which is no socket or terminal this run was given, so a visit says so on the local screen and "
            "uses standard input and output (run from a shell, the BBS's descriptors are not there)";
  else if (plan.bbsSocket >= 0)
    text += "; line 2 of the drop file names descriptor " + std::to_string(plan.bbsSocket) +
            ", a TCP socket, but comm type 0 beside a terminal on standard input says the BBS keeps the "
            "connection and relays that terminal to the caller, so a visit plays on the terminal and closes the "
            "socket, never reading it (--line=fd:" + std::to_string(plan.bbsSocket) + " would take it)";
  else if (caller.lineOnlyIfSocket && caller.lineHandle >= 0 && plan.line.kind == LineChoice::Kind::kStandardIo &&
           commandLine.line.kind == LineChoice::Kind::kStandardIo)
    text += "; line 2 of the drop file names descriptor " + std::to_string(caller.lineHandle) +
            ", no connected TCP socket this run was given, which comm type 0 leaves unused";
  return text;
}

// A text of the drop file as the local screen shows it: every byte its
// code page 437 glyph, so a control sequence in a caller's name (a clear,
// a window title, a write to the clipboard) never acts on the sysop's
// terminal.
std::string shownText(std::string_view text) { return cp437ToUtf8(text); }

std::string callerText(const DoorCaller& caller) {
  const std::string name = displayName(caller.firstName, caller.lastName);
  // No name is no ruler: there is none to tell.
  if (caller.firstName.empty() && caller.lastName.empty())
    return caller.nameSource.empty() ? "none in this drop file"
                                     : "none, from " + caller.nameSource + "; a visit has no name to rule under";
  std::string text =
      "\"" + shownText(caller.firstName + (caller.lastName.empty() ? "" : " " + caller.lastName)) + "\"";
  if (!caller.nameSource.empty()) text += ", from " + caller.nameSource;
  return text + "; rules as \"" + shownText(callerIdentity(name)) + "\"";
}

// The reader's own messages, as the local screen would show them, but for
// `told`, a line the report tells in its own place.
void reportNotes(CheckReport& report, const std::string& notes, const std::string& told = {}) {
  std::string line;
  auto note = [&] {
    // A reader echoes the name field it read: all blanks, it says nothing.
    if (line.find_first_not_of(' ') != std::string::npos && line != told)
      report.line("Drop file says", shownText(line));
    line.clear();
  };
  for (char c : notes) {
    if (c == '\n' || c == '\f')
      note();
    else if (c != '\r' && c != '\a')
      line += c;
  }
  note();
}

// Why a visit with this caller on this line could not be played: no name,
// no minutes, no caller on the line. Empty when it could.
std::vector<std::string> unplayableReasons(const DoorCaller& caller, const CallerLinePlan& plan) {
  std::vector<std::string> reasons;
  if (caller.firstName.empty() && caller.lastName.empty()) reasons.emplace_back("no caller name");
  if (caller.timeAllowed <= 0) reasons.emplace_back("no minutes left");
  if (std::optional<std::string> closed = lineClosedReason(plan.line))
    reasons.push_back("no caller on the line (" + *closed + ")");
  return reasons;
}

std::string joinedReasons(const std::vector<std::string>& reasons) {
  std::string text;
  for (std::size_t i = 0; i < reasons.size(); ++i) {
    if (i > 0) text += i + 1 == reasons.size() ? " and " : ", ";
    text += reasons[i];
  }
  return text;
}

// Why the chosen drop file could not be opened, and what to do: missing,
// not this account's to read, or no file at all. Only looked at: a FIFO
// in its place is never opened.
std::string unopenedDropFileText(const DropFileChoice& choice, const std::string& advice) {
  const std::filesystem::path& path = choice.source.path;
  if (!advice.empty()) {
    const std::string missing = path.empty() ? "no " + choice.source.recordName + " in the game directory"
                                             : shownText(path.string()) + " is not there";
    return missing + ". " + shownText(advice);
  }
  if (path.empty())
    return "no " + choice.source.recordName +
           " in the game directory: have the BBS write it there, or give its path with --dropfile=";
  const std::string shown = shownText(path.string());
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == EACCES)
      return shown + " cannot be reached: this account may not search a directory on its way (permission denied); "
                     "run the check as the account the BBS runs doors as";
    return shown + " is not there: check the path the BBS gives the door and that the BBS writes the file there";
  }
  if (S_ISDIR(info.st_mode)) return shown + " is a directory, not a drop file: name the file in it";
  if (::access(path.c_str(), R_OK) != 0 && errno == EACCES)
    return shown + " is there, but this account may not read it (permission denied): run the check as the "
                   "account the BBS runs doors as, or let that account read the file";
  return shown + " is there, but could not be read as a file";
}

// Reports the caller and the line; gives why a visit could not be played.
std::vector<std::string> reportCaller(CheckReport& report, const CommandLine& commandLine, const DoorCaller& caller,
                                      const DescriptorProbe& probe) {
  report.line("Caller", callerText(caller));
  report.line("Real name", caller.realName.empty() ? "none in this drop file"
                                                   : "\"" + shownText(caller.realName) + "\", from " + caller.realNameSource);
  report.line("Minutes left", minutesText(caller.timeAllowed));
  report.line("Graphics", caller.graphicsLevel < 3           ? "plain text, no ANSI"
                          : commandLine.options.ansi ? "ANSI (--ansi)"
                                                     : "ANSI");
  report.line("Node", std::to_string(caller.nodeNumber));
  const CallerLinePlan plan =
      planCallerLine(commandLine.line, caller, probe, standardTerminal(commandLine.options.sysopWatch));
  report.line("Line", lineText(commandLine, caller, plan));
  return unplayableReasons(caller, plan);
}

// Why a visit could not make the Config.dor it writes when there is none:
// a directory in its place, or a game directory it may not write in.
std::optional<RuntimeError> configWriteProblem(const std::filesystem::path& directory) {
  struct stat info {};
  // lstat looks at the entry itself, so a symbolic link to a directory does not count as one.
  if (::lstat((directory / kConfigFileName).c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    return RuntimeError(EISDIR, kConfigFileName);
  // Making a new file needs both write and search permission on the directory.
  if (::access(directory.c_str(), W_OK | X_OK) != 0) return RuntimeError(errno, kConfigFileName);
  return std::nullopt;
}

// Whether this account may use `path` as `mode` says, by its effective ids
// as the visit's open() would: 0, else the errno.
int accessError(const std::filesystem::path& path, int mode) {
  return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0 ? 0 : errno;
}

// The visit's lock file, which the visit opens (and makes when missing)
// before anything else: the error it would stop on, if any.
std::optional<RuntimeError> lockProblem(const std::filesystem::path& directory) {
  struct stat info {};
  const std::filesystem::path lock = directory / kLockFileName;
  if (::lstat(lock.c_str(), &info) == 0) {
    // Anything but a plain file there is the visit's own report to make.
    if (!S_ISREG(info.st_mode)) return std::nullopt;
    if (const int error = accessError(lock, R_OK)) return RuntimeError(error, kLockFileName);
  } else if (errno == ENOENT) {
    if (const int error = accessError(directory, W_OK | X_OK)) return RuntimeError(error, kLockFileName);
  }
  return std::nullopt;
}

// The world's files, which the visit opens for reading and writing, in the
// order it opens them: the error it would stop on, if any. A file that is
// not there is left to the visit's own report.
std::optional<RuntimeError> worldFileProblem(const std::filesystem::path& directory) {
  for (const char* name : {kNationsFile, kRegionsFile, kWorldFile, kMessagesFile, kTrashcanFile, kThisYearFile,
                           kLastYearFile}) {
    struct stat info {};
    // A link or a device there counts as missing to the visit.
    if (::lstat((directory / name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (const int error = accessError(directory / name, R_OK | W_OK)) return RuntimeError(error, name);
  }
  return std::nullopt;
}

class CheckStops {
 public:
  explicit CheckStops(const DoorCheck& check) : check_(check) {}
  // The visit's stop on `error`, told as the visit tells it: the advice
  // first, then the report. The exit code.
  int reportStop(CheckReport& report, const RuntimeError& error) const {
    const RuntimeError told = withOwnerAdvice(error, shownDirectory(), check_.account);
    if (!told.advice().empty()) report.plain(told.advice());
    report.plain(told.report());
    report.line("Result", "a visit would stop here with exit code " + std::to_string(told.code()));
    return told.code();
  }

  // A game directory the visit may not write in: the visit would stop at
  // its first save.
  std::optional<int> reportUnwritableDirectory(CheckReport& report) const {
    const int error = accessError(check_.directory, W_OK | X_OK);
    if (error == 0) return std::nullopt;
    report.line("Game files", "this account may not make files in the game directory (" +
                                  std::string(std::strerror(error)) + "), as every save does");
    const RuntimeError told =
        withOwnerAdvice(RuntimeError(error, shownDirectory().string()), shownDirectory(), check_.account);
    if (!told.advice().empty()) report.plain(told.advice());
    report.line("Result", "a visit would stop at its first save with exit code " + std::to_string(error));
    return error;
  }

 private:
  // The game directory by the path the sysop knows, where a file's owner
  // is looked up.
  std::filesystem::path shownDirectory() const {
    return check_.gameDirectory.empty() ? check_.directory : check_.gameDirectory;
  }
  const DoorCheck& check_;
};

}  // namespace

int runDoorCheck(const DoorCheck& check, std::ostream& out) {
  const CommandLine& commandLine = check.commandLine;
  const CheckStops stops(check);
  CheckReport report(out);
  report.plain("Realmholds set-up check: nothing is sent, no lock is taken, no file is changed.");
  report.line("Game directory", check.gameDirectory.string());
  const StartMode mode = startMode(commandLine.parameters);
  try {
    // Said only where it is on: one caller at a time is the rule.
    if (sharedPlaySet(check.directory))
      report.line("Shared play", "on: callers on several nodes play at once; " +
                                     std::to_string(visitsPresent(check.directory).size()) + " playing now");
  } catch (const RuntimeError& error) {
    return stops.reportStop(report, error);
  }

  // The visit takes its lock before it reads anything (the setup editor
  // takes none).
  if (mode != StartMode::kSetup)
    if (std::optional<RuntimeError> problem = lockProblem(check.directory)) {
      report.line("Lock file", std::string(kLockFileName) + ": a visit cannot open it");
      return stops.reportStop(report, *problem);
    }

  DoorConfig config;
  try {
    std::optional<DoorConfig> read = readConfigFile(check.directory);
    if (read) {
      config = *read;
      report.line("Config.dor", typeText(config.bbsType));
    } else if (std::optional<RuntimeError> problem = configWriteProblem(check.directory)) {
      // The visit would stop making the file: the check ends as it would.
      report.line("Config.dor", "not there, and a visit cannot write it");
      return stops.reportStop(report, *problem);
    } else {
      report.line("Config.dor", "not there; a visit writes it with the defaults, " + typeText(config.bbsType));
    }
  } catch (const RuntimeError& error) {
    return stops.reportStop(report, error);
  }

  // After the caller, the world's files the visit opens, and the game
  // directory its saves write in: the stop the visit would come to, if any.
  auto gameFilesStop = [&]() -> std::optional<int> {
    if (std::optional<RuntimeError> problem = worldFileProblem(check.directory)) {
      report.line("Game files", problem->where() + ": a visit cannot open it for reading and writing");
      return stops.reportStop(report, *problem);
    }
    return stops.reportUnwritableDirectory(report);
  };

  if (mode != StartMode::kDropFile) {
    report.line("First parameter", commandLine.parameters.front() +
                                       (mode == StartMode::kSetup ? ": the setup editor, no caller"
                                                                  : ": a local visit at this terminal, no drop file"));
    if (mode != StartMode::kSetup)
      if (std::optional<int> stop = gameFilesStop()) return *stop;
    report.line("Result", "no drop file to check");
    return 0;
  }

  // The readers' messages are kept for the report: a watched console
  // writes nothing on standard error.
  std::string notes;
  LocalScreen screen;
  LocalTeletype local(screen, {}, [&](std::string_view text) { notes += text; });
  DoorCaller caller;
  caller.comPort = static_cast<std::uint8_t>(config.comPort);
  const DropFileRequest request{config.bbsType, commandLine.parameters, check.directory,
                                commandLine.options.dropFile, commandLine.options.identityReal,
                                commandLine.options.ansi};
  const DropFileChoice choice =
      chooseDropFile(request.configuredType, request.dropFile, request.parameters, request.directory);
  report.line("Drop file", dropFileText(choice));
  try {
    readDropFile(request, caller, local);
  } catch (const ProgramExit& end) {
    // The drop file the BBS most likely wrote instead, with what to give
    // the door, is the Result's what-to-do rather than a note before it.
    const std::string advice = otherDropFileAdvice(choice, commandLine.parameters);
    reportNotes(report, notes, advice);
    report.line("Result", "a visit would end here with exit code " + std::to_string(end.code()) + ": " +
                              unopenedDropFileText(choice, advice));
    return kUnplayableExit;
  } catch (const RuntimeError& error) {
    reportNotes(report, notes);
    return stops.reportStop(report, error);
  }
  reportNotes(report, notes);
  const std::vector<std::string> reasons = reportCaller(report, commandLine, caller, check.probe);
  if (std::optional<int> stop = gameFilesStop()) return *stop;
  if (!reasons.empty()) {
    report.line("Result", "everything was read, but a visit could not be played: " + joinedReasons(reasons));
    return kUnplayableExit;
  }
  report.line("Result", "everything was read; a visit would start");
  return 0;
}

}  // namespace realm
