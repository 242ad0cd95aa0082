#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "world/message_record.hpp"

// The side-store writes of a run (a visit from its admission on, the
// monthly turn inside it, a league toss), held in memory until the save
// that commits the world: a run cut off anywhere before that commit leaves
// neither its news nor its messages nor their frees nor its barred names,
// and the save puts them in the directory with the world or not at all.
// What is held is what the run made, so its size grows with the run's
// work, never with the stores'.

namespace realm {

class GameDirectoryCommit;
struct GameState;

// A news file as the held writes leave it: the records of THISYEAR.RLM as it
// is on disk (unless the paper was started anew), then `lines`.
struct HeldPaper {
  bool keepsThisYear = true;
  // THISYEAR.RLM may be missing (a new month makes it); otherwise a missing
  // one stops the save with the run-time error, as writing to it would.
  bool thisYearMayBeMissing = false;
  std::vector<NewsLine> lines;
};

struct HeldWrites {
  bool paperChanged = false;          // THISYEAR.RLM is to be written
  HeldPaper thisYear;
  std::optional<HeldPaper> lastYear;  // the paper rolled over into LASTYEAR.RLM
  // Records of MESSAGES.RLM as the run leaves them, by index from 0:
  // messages sent and records freed. Indices from the file's end on are
  // appended, one after another.
  std::map<long, MessageRecord> messages;
  std::vector<TrashcanRecord> barred;  // appended to TRASHCAN.RLM, in order
};

// The bytes of the records the held writes hold.
std::size_t heldRecordBytes(const HeldWrites& held);

// A visit that holds more than this is saved at its next menu, between
// commands (console/menu.cpp), so that what it holds in memory and the
// journal of its save stay small however long the caller goes on.
inline constexpr std::size_t kMostHeldBytes = std::size_t{1} << 20;

// Adds to the commit what the held writes of `state` change in
// THISYEAR.RLM, LASTYEAR.RLM, MESSAGES.RLM and TRASHCAN.RLM: the records
// appended or overwritten, and at a new year the roll-over (THISYEAR.RLM
// renamed to LASTYEAR.RLM) and the new year's paper whole.
void stageHeldWrites(GameDirectoryCommit& commit, const GameState& state);

}  // namespace realm
