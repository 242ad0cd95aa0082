#include "support/cut_writes.hpp"

#include <gtest/gtest.h>

#include "platform/files/runtime_error.hpp"
#include "platform/files/typed_file.hpp"
#include "support/game_snapshot.hpp"
#include "support/recording_file_system.hpp"
#include "support/faulty_file_system.hpp"
#include "world/game_commit.hpp"
#include "world/world_files.hpp"

namespace realm::testing {

bool namesAGameFileOrTheJournal(const std::string& report, int error) {
  for (const char* name : kGameFiles)
    if (report == "Runtime error " + std::to_string(error) + " at " + name + ".") return true;
  return report == "Runtime error " + std::to_string(error) + " at " + kJournalFile + ".";
}

CutTally cutAtEveryChange(const std::filesystem::path& directory, const DirectorySnapshot& before,
                          const DirectorySnapshot& after, int error, const std::function<void()>& operation) {
  CutTally tally;
  // The flushes are counted and cut like every change, but none waits for
  // the disk: what a power cut leaves is the power-cut test's.
  UnflushedFileSystem unflushed;
  const SubstituteFileSystem quick(unflushed);
  const DirectorySnapshot oldGame = settledGameView(directory, before);
  const DirectorySnapshot newGame = settledGameView(directory, after);
  for (long step = 0;; ++step) {
    SCOPED_TRACE("cut at change " + std::to_string(step));
    restoreDirectory(directory, before);
    FaultyFileSystem disk(unflushed);
    disk.failChange(step, error);
    bool failed = false;
    try {
      const SubstituteFileSystem faulty(disk);
      operation();
    } catch (const RuntimeError& failure) {
      failed = true;
      tally.reports.push_back(failure.report());
      EXPECT_TRUE(namesAGameFileOrTheJournal(failure.report(), error)) << failure.report();
    }
    const bool ranThrough = disk.changesMade() <= step;
    if (ranThrough) {
      EXPECT_FALSE(failed);
      const DirectorySnapshot done = gameView(snapshotDirectory(directory));
      EXPECT_TRUE(done == gameView(after)) << snapshotDifferences(done, gameView(after));
      break;
    }
    ++tally.cuts;
    EXPECT_TRUE(failed);
    // Without a commit in the journal, a commit has cleaned up after
    // itself: the files are all old or all new, and no staged file is left
    // over.
    const DirectorySnapshot left = gameView(snapshotDirectory(directory));
    if (!left.contains(kJournalFile)) {
      EXPECT_TRUE(left == oldGame || left == newGame) << snapshotDifferences(left, oldGame);
    }
    // What the next visit finds: its load settles the journal.
    GameState next;
    next.directory = directory;
    loadWorld(next);
    const DirectorySnapshot found = gameView(snapshotDirectory(directory));
    if (found == oldGame)
      ++tally.oldStates;
    else if (found == newGame)
      ++tally.newStates;
    else
      ADD_FAILURE() << "the next load found neither the state before (" << snapshotDifferences(found, oldGame)
                    << ") nor the state after (" << snapshotDifferences(found, newGame) << ")";
    operation();
    const DirectorySnapshot playedOn = settledGameView(directory);
    EXPECT_TRUE(playedOn == newGame) << "playing on: " << snapshotDifferences(playedOn, newGame);
  }
  return tally;
}

}  // namespace realm::testing
