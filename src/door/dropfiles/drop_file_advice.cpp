#include "door/dropfiles/drop_file_advice.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "door/config/door_config.hpp"
#include "door/config/door_config_io.hpp"
#include "door/dropfiles/kelpdoor.hpp"
#include "door/dropfiles/pcboard_sys.hpp"

namespace realm {

namespace {

// The record a binary drop file type reads, for the sysop.
std::string recordOfType(int type) {
  switch (type) {
    case kBbsKelp: return "the " + std::to_string(kKelpRecordSize) + "-byte KELPDOOR record";
    case kBbsPcBoard: return "the " + std::to_string(kPcBoardRecordSize) + "-byte PCBOARD.SYS record";
    default: return "the drop file";
  }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string typeText(int type) { return "BBS type " + std::to_string(type) + " (" + shownBbsTypeName(type) + ")"; }

// The file the start looked for, and where: the configured type's file in
// the game directory, or the one --dropfile names. None when it is there
// (a file this account may not read is not missing).
struct Wanted {
  std::string name;
  std::filesystem::path directory;
};
std::optional<Wanted> missingFile(const DropFileChoice& choice) {
  if (!choice.named) {
    if (!choice.source.path.empty()) return std::nullopt;
    return Wanted{choice.source.recordName, choice.directory};
  }
  struct stat info {};
  if (::lstat(choice.source.path.c_str(), &info) == 0 || errno != ENOENT) return std::nullopt;
  const std::filesystem::path parent = choice.source.path.parent_path();
  return Wanted{choice.source.path.filename().string(), parent.empty() ? "." : parent};
}

// Where the start looked, as the sysop reads it.
std::string placeText(const DropFileChoice& choice, const Wanted& wanted) {
  return choice.named ? wanted.directory.string() : "The game directory";
}

// A DORINFO file with a node number where the start looked for one without
// (or the other way round): the BBS and the door's command line disagree
// on the node.
std::string otherNodeFormAdvice(const DropFileChoice& choice, const Wanted& wanted) {
  const std::optional<std::string> node = dorinfoNodeOf(wanted.name);
  if (!node) return {};
  for (const std::filesystem::path& path : dropFilesIn(wanted.directory)) {
    const std::string name = path.filename().string();
    const std::optional<std::string> other = dorinfoNodeOf(name);
    // Only a node number is the other form: a name of anything else
    // between DORINFO and .DEF is no BBS's.
    if (!other || other->empty() == node->empty() || !std::ranges::all_of(*other, isDigit)) continue;
    const std::string place = placeText(choice, wanted);
    if (choice.named)
      return place + " holds " + name + ", not " + wanted.name + ": give --dropfile=" + path.string() +
             (other->empty() ? "." : ", with the BBS's node-number placeholder (%# in Synchronet) for the " + *other + ".");
    if (node->empty())
      return place + " holds " + name + ", the DORINFO file of node " + *other +
             ", but with no node number the door reads " + wanted.name +
             ": give the node number as the door's first parameter (realmholds " + *other +
             "; in the BBS's door command its node-number placeholder, %# in Synchronet)." ;
    return place + " holds " + name + ", the DORINFO file with no node number, but the first parameter " + *node +
           " asks for " + wanted.name + ": start the door with no parameter.";
  }
  return {};
}

// A drop file of another type beside the one --dropfile names.
std::string namedNeighbourAdvice(const DropFileChoice& choice, const Wanted& wanted) {
  const std::vector<std::filesystem::path> neighbours = dropFilesIn(wanted.directory);
  for (int type : {kBbsDoor32, kBbsDoorSys, kBbsRbbs16, kBbsPcBoard, kBbsKelp}) {
    if (type == choice.type) continue;
    for (const std::filesystem::path& path : neighbours) {
      if (dropFileTypeOf(path.filename().string(), 0) != type) continue;
      return placeText(choice, wanted) + " holds " + path.filename().string() + ", the drop file of " +
             typeText(type) + ", not " + wanted.name + ": give --dropfile=" + path.string() + ".";
    }
  }
  return {};
}

}  // namespace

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
  const std::optional<Wanted> wanted = missingFile(choice);
  if (!wanted) return {};
  if (std::string advice = otherNodeFormAdvice(choice, *wanted); !advice.empty()) return advice;
  if (choice.named) return namedNeighbourAdvice(choice, *wanted);
  for (int type : {kBbsDoor32, kBbsDoorSys, kBbsRbbs16, kBbsPcBoard, kBbsKelp}) {
    if (type == choice.type) continue;
    const DropFileSource other = dropFileInDirectory(type, parameters, choice.directory);
    if (other.path.empty()) continue;
    return "The game directory holds " + other.path.filename().string() + ", the drop file of " + typeText(type) +
           ", but Config.dor gives type " + std::to_string(choice.type) + " (" + shownBbsTypeName(choice.type) +
           "): set the type with realmholds /C.";
  }
  return {};
}

}  // namespace realm
