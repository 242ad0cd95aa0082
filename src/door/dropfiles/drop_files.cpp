#include "door/dropfiles/drop_files.hpp"

#include <cerrno>
#include <algorithm>
#include <optional>

#include "door/common/door_text.hpp"
#include "door/common/small_file.hpp"
#include "door/config/door_config.hpp"
#include "door/dropfiles/door32_sys.hpp"
#include "door/dropfiles/door_sys.hpp"
#include "door/dropfiles/dorinfo_def.hpp"
#include "door/dropfiles/drop_file_advice.hpp"
#include "door/dropfiles/drop_file_path.hpp"
#include "door/dropfiles/drop_line_values.hpp"
#include "door/dropfiles/kelpdoor.hpp"
#include "door/dropfiles/pcboard_sys.hpp"
#include "door/dropfiles/quickbbs_parameters.hpp"
#include "door/dropfiles/rbbs_messages.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm {

namespace {

std::optional<std::string> dropFileBytes(const DropFileSource& source) {
  if (source.path.empty()) {
    errno = ENOENT;  // no file of that name, in any letter case
    return std::nullopt;
  }
  return readSmallFileCut(source.path, source.recordName);
}

[[noreturn]] void cannotOpen(LocalTeletype& local, const std::string& name) {
  local.writeEnd("Can't open " + name);
  throw ProgramExit(0, "no drop file");
}

void readKelpFile(const DropFileSource& source, DoorCaller& caller, LocalTeletype& local) {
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

void readRbbsFile(const DropFileSource& source, DoorCaller& caller, LocalTeletype& local) {
  local.clear();
  local.writeLine("Loading rbbs information from rbbs-pc file \"" + source.shown + "\" ");
  local.writeLine();
  std::optional<std::string> bytes = dropFileBytes(source);
  if (!bytes) throw RuntimeError(errno, source.recordName);
  std::string field = rbbsNameField(asBytes(*bytes).first(std::min<std::size_t>(bytes->size(), 2 * kRbbsRecordSize)));
  local.writeLine(field);
  readRbbsName(field, caller);
}

void readPcBoardFile(const DropFileSource& source, DoorCaller& caller, LocalTeletype& local) {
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
                     LocalTeletype& local) {
  std::string node = source.node.value_or(parameters.empty() ? std::string() : parameters[0]);
  caller.accessLevel = 0;
  caller.nodeNumber = static_cast<std::uint8_t>(textValue(node, 0, 255));
  std::optional<std::string> bytes = dropFileBytes(source);
  if (!bytes) cannotOpen(local, source.shown);
  readDorinfoLines(splitTextLines(*bytes), caller);
}

// DOOR32.SYS and DOOR.SYS: text files read by their lines.
void readLinesFile(const DropFileSource& source, void (*readLines)(const std::vector<std::string>&, DoorCaller&),
                   DoorCaller& caller, LocalTeletype& local) {
  std::optional<std::string> bytes = dropFileBytes(source);
  if (!bytes) cannotOpen(local, source.shown);
  readLines(splitTextLines(*bytes), caller);
}

void readOfType(const DropFileChoice& choice, const std::vector<std::string>& parameters, DoorCaller& caller,
                LocalTeletype& local) {
  const DropFileSource& source = choice.source;
  switch (choice.type) {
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

// Reads the chosen file; its ends carry the sysop's advice where a wrong
// type is the likely cause.
void readChosen(const DropFileChoice& choice, const std::vector<std::string>& parameters, DoorCaller& caller,
                LocalTeletype& local) {
  try {
    readOfType(choice, parameters, caller, local);
  } catch (const ProgramExit&) {
    // The file of the configured type is missing: a drop file of another
    // type beside it is most often the BBS's, and the type is wrong.
    if (const std::string advice = otherDropFileAdvice(choice, parameters); !advice.empty()) local.writeEnd(advice);
    throw;
  } catch (const RuntimeError& error) {
    // A record file too short for its record is most often a drop file of
    // another kind: a BBS's "door32_node1.sys" read as the default type 1.
    // The sysop is told which type was configured and how to change it.
    if (!error.advice().empty()) throw;
    if (error.code() == kShortRead && choice.typeConfigured) throw error.withAdvice(unreadableDropFileAdvice(choice));
    // RBBS-PC's missing "messages" stops with the run-time report instead.
    if (const std::string advice = otherDropFileAdvice(choice, parameters); error.code() == ENOENT && !advice.empty())
      throw error.withAdvice(advice);
    throw;
  }
}

}  // namespace

void readDropFile(const DropFileRequest& request, DoorCaller& caller, LocalTeletype& local) {
  const DropFileChoice choice =
      chooseDropFile(request.configuredType, request.dropFile, request.parameters, request.directory);
  readChosen(choice, request.parameters, caller, local);
  if (request.identityFromRealName) drop_line::useRealName(caller);
  // After any reader, so it holds for every kind of file; a higher level
  // stays as the file gives it.
  if (request.ansi && caller.graphicsLevel < 3) caller.graphicsLevel = 3;
}

}  // namespace realm
