#include "door/dropfiles/drop_file_path.hpp"

#include <cerrno>
#include <system_error>

#include "door/config/door_config.hpp"
#include "door/dropfiles/door32_sys.hpp"
#include "door/dropfiles/door_sys.hpp"
#include "door/dropfiles/drop_files.hpp"
#include "door/config/door_config_io.hpp"
#include "platform/files/runtime_error.hpp"
#include "text/number_format.hpp"

namespace realm {

namespace {

// The n of DORINFOn.DEF (any case), when the name has that form.
std::optional<std::string> dorinfoNode(std::string_view fileName) {
  std::string upper = upperCase(fileName);
  if (!upper.starts_with("DORINFO") || !upper.ends_with(".DEF") || upper.size() < 11) return std::nullopt;
  return std::string(fileName.substr(7, fileName.size() - 11));
}

// The record a binary drop file type reads, for the sysop.
std::string recordOfType(int type) {
  switch (type) {
    case kBbsKelp: return "the " + std::to_string(kKelpRecordSize) + "-byte KELPDOOR record";
    case kBbsPcBoard: return "the " + std::to_string(kPcBoardRecordSize) + "-byte PCBOARD.SYS record";
    default: return "the drop file";
  }
}

}  // namespace

std::optional<std::filesystem::path> findFileAnyCase(const std::filesystem::path& directory, std::string_view name) {
  std::error_code error;
  std::filesystem::path exact = directory / std::string(name);
  if (std::filesystem::is_regular_file(exact, error)) return exact;
  const std::string wanted = upperCase(name);
  std::filesystem::directory_iterator entries(directory, error);
  if (error) return std::nullopt;
  // Of several spellings the first in byte order, whatever order the
  // directory lists them in.
  std::optional<std::filesystem::path> found;
  for (const std::filesystem::directory_entry& entry : entries) {
    if (upperCase(entry.path().filename().string()) != wanted || !entry.is_regular_file(error)) continue;
    if (!found || entry.path().filename() < found->filename()) found = entry.path();
  }
  return found;
}

int dropFileTypeOf(std::string_view fileName, int configuredType) {
  std::string upper = upperCase(fileName);
  if (upper == kDoor32FileName) return kBbsDoor32;
  if (upper == kDoorSysFileName) return kBbsDoorSys;
  if (upper == "PCBOARD.SYS") return kBbsPcBoard;
  if (upper == "KELPDOOR") return kBbsKelp;
  if (dorinfoNode(fileName)) return kBbsRbbs16;
  return configuredType;
}

DropFileChoice chooseDropFile(int configuredType, const std::optional<std::filesystem::path>& dropFile,
                              const std::vector<std::string>& parameters, const std::filesystem::path& directory) {
  if (!dropFile)
    return {configuredType, true, false, dropFileInDirectory(configuredType, parameters, directory), directory};
  // A BBS may write the name in capitals where its sysop typed it in small
  // letters (or the other way round): with no file of the exact name, the
  // one in that directory in any letter case is read.
  std::filesystem::path path = *dropFile;
  std::error_code error;
  if (!std::filesystem::exists(path, error))
    path = findFileAnyCase(path.parent_path().empty() ? "." : path.parent_path(), path.filename().string())
               .value_or(path);
  const std::string fileName = path.filename().string();
  const int type = dropFileTypeOf(fileName, 0);
  // The node comes from the file's own name when it has the DORINFOn form,
  // else from the first parameter as usual.
  DropFileSource source{path, path.string(), fileName, dorinfoNode(fileName)};
  return {type != 0 ? type : configuredType, type == 0, true, std::move(source), directory};
}

std::string unreadableDropFileAdvice(const DropFileChoice& choice) {
  // The path as --dropfile gave it; a game directory file by its name.
  const std::string file = choice.named ? choice.source.path.string() : choice.source.path.filename().string();
  std::string advice = file + " is too short for " + recordOfType(choice.type) +
                       " that Config.dor's BBS type " + std::to_string(choice.type) + " (" +
                       shownBbsTypeName(choice.type) + ") reads: set the file's type with realmholds /C (" +
                       std::to_string(kBbsDoor32) + " DOOR32.SYS, " + std::to_string(kBbsDoorSys) + " DOOR.SYS)";
  return advice + (choice.named ? ", or name the file DOOR32.SYS or DOOR.SYS for --dropfile." : ".");
}

std::string otherDropFileAdvice(const DropFileChoice& choice, const std::vector<std::string>& parameters) {
  if (choice.named || !choice.source.path.empty()) return {};
  for (int type : {kBbsDoor32, kBbsDoorSys, kBbsRbbs16, kBbsPcBoard, kBbsKelp}) {
    if (type == choice.type) continue;
    const DropFileSource other = dropFileInDirectory(type, parameters, choice.directory);
    if (other.path.empty()) continue;
    return "The game directory holds " + other.path.filename().string() + ", the drop file of BBS type " +
           std::to_string(type) + " (" + shownBbsTypeName(type) + "), but Config.dor gives type " +
           std::to_string(choice.type) + " (" + shownBbsTypeName(choice.type) + "): set the type with realmholds /C.";
  }
  return {};
}

void readChosenDropFile(const DropFileChoice& choice, const std::vector<std::string>& parameters, DoorCaller& caller,
                        LocalConsole& local) {
  try {
    readDropFileFrom(choice.type, choice.source, parameters, caller, local);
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

void readDropFileAt(const std::filesystem::path& path, int configuredType, const std::vector<std::string>& parameters,
                    DoorCaller& caller, LocalConsole& local) {
  readChosenDropFile(chooseDropFile(configuredType, path, parameters, {}), parameters, caller, local);
}

}  // namespace realm
