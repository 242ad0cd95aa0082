#include "door/dropfiles/drop_file_advice.hpp"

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

}  // namespace realm
