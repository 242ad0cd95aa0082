#pragma once
#include <optional>
#include <vector>

#include "world/game_commit.hpp"
#include "world/game_state.hpp"
#include "world/message_record.hpp"

// The side-store writes of a monthly turn, held back while the turn runs so
// that they reach the game directory in the same commit as the world the
// turn produced: a turn cut off anywhere leaves neither its news nor its
// messages nor its new year's paper, and the next caller runs it whole.

namespace realm {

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
  bool paperChanged = false;         // THISYEAR.RLM is to be written
  HeldPaper thisYear;
  std::optional<HeldPaper> lastYear;  // the paper rolled over into LASTYEAR.RLM
  std::vector<MessageRecord> messages;  // in the order they were sent
};

// While one lives, the side-store writers (world/side_stores.hpp) hold
// their writes to the files of `state` in `held` instead of writing them.
class HoldSideStoreWrites {
 public:
  HoldSideStoreWrites(GameState& state, HeldWrites& held) : state_(state) { state_.heldWrites = &held; }
  ~HoldSideStoreWrites() { state_.heldWrites = nullptr; }
  HoldSideStoreWrites(const HoldSideStoreWrites&) = delete;
  HoldSideStoreWrites& operator=(const HoldSideStoreWrites&) = delete;

 private:
  GameState& state_;
};

// Adds to the commit what the held writes change in THISYEAR.RLM,
// LASTYEAR.RLM and MESSAGES.RLM: the records appended or overwritten, and
// at a new year the roll-over (THISYEAR.RLM renamed to LASTYEAR.RLM) and
// the new year's paper whole. Gives the new GameState::messagesBusyBelow
// once the commit is made, when messages were written.
std::optional<long> stageHeldWrites(GameDirectoryCommit& commit, const GameState& state, const HeldWrites& held);

}  // namespace realm
