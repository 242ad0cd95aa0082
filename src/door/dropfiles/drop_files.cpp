#include "door/dropfiles/drop_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <optional>

#include "door/common/door_text.hpp"
#include "door/common/small_file.hpp"
#include "door/config/door_config.hpp"
#include "door/config/door_config_io.hpp"
#include "door/dropfiles/door32_sys.hpp"
#include "door/dropfiles/door_sys.hpp"
#include "door/dropfiles/drop_file_path.hpp"
#include "door/dropfiles/drop_line_values.hpp"
#include "platform/files/runtime_error.hpp"
#include "text/number_format.hpp"

namespace realm {

namespace {

std::optional<std::string> dropFileBytes(const DropFileSource& source) {
  if (source.path.empty()) {
    errno = ENOENT;  // no file of that name, in any letter case
    return std::nullopt;
  }
  return readSmallFile(source.path, source.recordName);
}

[[noreturn]] void cannotOpen(LocalConsole& local, const std::string& name) {
  local.writeEnd("Can't open " + name);
  throw ProgramExit(0, "no drop file");
}

// Mended: the drop files were looked for under their DOS names exactly, so
// the lower-case "dorinfo1.def", "pcboard.sys" or "kelpdoor" a Linux BBS
// writes (and "MESSAGES" for "messages") were never found. Every drop file
// is found in the game directory in any letter case, the exact name first.
DropFileSource anyCase(const std::filesystem::path& directory, std::string fileName, std::string shown) {
  std::optional<std::filesystem::path> found = findFileAnyCase(directory, fileName);
  return {found.value_or(std::filesystem::path()), std::move(shown), std::move(fileName), std::nullopt};
}

DropFileSource anyCase(const std::filesystem::path& directory, const std::string& fileName) {
  return anyCase(directory, fileName, fileName);
}

}  // namespace

DropFileSource dropFileInDirectory(int type, const std::vector<std::string>& parameters,
                                   const std::filesystem::path& directory) {
  switch (type) {
    case kBbsKelp: return anyCase(directory, "KELPDOOR", "Kelpdoor");
    case kBbsRbbs15: return anyCase(directory, "messages", "MESSAGES");
    case kBbsPcBoard: return anyCase(directory, "PCBOARD.SYS");
    case kBbsRbbs16: {
      std::string parameter = parameters.empty() ? std::string() : parameters[0];
      std::string name = dorinfoFileName(parameter);
      // Mended: the parameter is part of a file name; one that would reach
      // outside the game directory (a slash in it) is not opened at all and
      // counts as a missing file.
      if (parameter.find('/') != std::string::npos || parameter.find('\0') != std::string::npos)
        return {std::filesystem::path(), name, name, std::nullopt};
      return anyCase(directory, name);
    }
    case kBbsDoor32: return anyCase(directory, kDoor32FileName);
    case kBbsDoorSys: return anyCase(directory, kDoorSysFileName);
    default: return {};
  }
}

void readDropFile(int type, const std::vector<std::string>& parameters, DoorCaller& caller, LocalConsole& local,
                  const std::filesystem::path& directory) {
  readChosenDropFile(chooseDropFile(type, std::nullopt, parameters, directory), parameters, caller, local);
}

namespace {

void readKelpFile(const DropFileSource& source, DoorCaller& caller, LocalConsole& local) {
  local.writeLine("Opening file \"" + source.shown + "\"");
  std::optional<std::string> bytes = dropFileBytes(source);
  if (!bytes) {
    local.write("\a\a");
    local.writeEnd("Error in opening \"" + source.shown + "\"");
    throw ProgramExit(0, "no drop file");
  }
  if (bytes->size() < kKelpRecordSize) throw RuntimeError(kShortRead, source.recordName + " record 0");
  readKelpRecord(asBytes(*bytes).first<kKelpRecordSize>(), caller);
}

void readRbbsFile(const DropFileSource& source, DoorCaller& caller, LocalConsole& local) {
  local.clear();
  local.writeLine("Loading rbbs information from rbbs-pc file \"" + source.shown + "\" ");
  local.writeLine();
  std::optional<std::string> bytes = dropFileBytes(source);
  if (!bytes) throw RuntimeError(errno, source.recordName);
  std::string field = rbbsNameField(asBytes(*bytes).first(std::min<std::size_t>(bytes->size(), 2 * kRbbsRecordSize)));
  local.writeLine(field);
  readRbbsName(field, caller);
}

void readPcBoardFile(const DropFileSource& source, DoorCaller& caller, LocalConsole& local) {
  caller.accessLevel = 0;
  caller.localMode = false;
  std::optional<std::string> bytes = dropFileBytes(source);
  if (!bytes) {
    local.writeEnd("\a\a\aCan't read system file " + source.shown + "\a\a\a");
    throw ProgramExit(0, "no drop file");
  }
  if (bytes->size() < kPcBoardRecordSize) throw RuntimeError(kShortRead, source.recordName + " record 0");
  readPcBoardRecord(asBytes(*bytes).first<kPcBoardRecordSize>(), caller);
}

void readDorinfoFile(const DropFileSource& source, const std::vector<std::string>& parameters, DoorCaller& caller,
                     LocalConsole& local) {
  std::string node = source.node.value_or(parameters.empty() ? std::string() : parameters[0]);
  caller.accessLevel = 0;
  caller.nodeNumber = static_cast<std::uint8_t>(textValue(node, 0, 255));
  std::optional<std::string> bytes = dropFileBytes(source);
  if (!bytes) cannotOpen(local, source.shown);
  readDorinfoLines(splitTextLines(*bytes), caller);
}

// DOOR32.SYS and DOOR.SYS: text files read by their lines.
void readLinesFile(const DropFileSource& source, void (*readLines)(const std::vector<std::string>&, DoorCaller&),
                   DoorCaller& caller, LocalConsole& local) {
  std::optional<std::string> bytes = dropFileBytes(source);
  if (!bytes) cannotOpen(local, source.shown);
  readLines(splitTextLines(*bytes), caller);
}

}  // namespace

void readDropFileFrom(int type, const DropFileSource& source, const std::vector<std::string>& parameters,
                      DoorCaller& caller, LocalConsole& local) {
  switch (type) {
    case kBbsKelp: return readKelpFile(source, caller, local);
    case kBbsRbbs15: return readRbbsFile(source, caller, local);
    case kBbsQuick: return readQuickParameters(parameters, caller);
    case kBbsPcBoard: return readPcBoardFile(source, caller, local);
    case kBbsRbbs16: return readDorinfoFile(source, parameters, caller, local);
    case kBbsDoor32: return readLinesFile(source, readDoor32Lines, caller, local);
    case kBbsDoorSys: return readLinesFile(source, readDoorSysLines, caller, local);
    default:
      // Intended: WWIV, OPUS and an unset type read nothing; the caller stays
      // empty, with no minutes allowed.
      return;
  }
}

}  // namespace realm
