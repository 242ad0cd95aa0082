// The save and the monthly turn cut by a power cut: every change and flush
// they make is recorded, and from the record every directory a power cut
// could leave is built (support/power_cut.hpp states the model: what was
// never flushed may be lost, kept in part, torn at a sector or kept out of
// order). The real load of each finds exactly the game before or exactly
// the game after, never a mixture, and playing on reaches the game after.

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "support/directory_snapshot.hpp"
#include "support/fixture.hpp"
#include "support/played_save.hpp"
#include "support/power_cut.hpp"
#include "support/recording_file_system.hpp"
#include "turn_scenario.hpp"

namespace realm {
namespace {

using testing::DirectorySnapshot;
using testing::snapshotDirectory;

struct CutCase {
  const char* name;
  int month;                  // the game's month before the operation
  int grownBy;                // news lines and waiting messages added
  void (*operation)(const std::filesystem::path&);
};

const CutCase kCases[] = {
    {"a save", 1, 0, testing::loadPlayAndSave},
    {"a turn of January", 1, 0, testing::loadAndRunTheTurn},
    {"a turn into the new year", 12, 0, testing::loadAndRunTheTurn},
    {"a turn with a grown paper and message store", 4, 300, testing::loadAndRunTheTurn},
    {"a turn into the new year with a grown paper", 12, 300, testing::loadAndRunTheTurn},
};

TEST(PowerCut, EveryDirectoryACutLeavesLoadsAsTheGameBeforeOrAfterAndPlaysOn) {
  testing::PowerCutTally tally;
  int states = 0, oldGames = 0, newGames = 0;
  for (const CutCase& c : kCases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    testing::writeGameBeforeTheTurn(dir.path(), c.month);
    testing::growStores(dir.path(), c.grownBy, c.grownBy);
    const DirectorySnapshot before = snapshotDirectory(dir.path());
    std::vector<testing::FileOperation> operations;
    std::map<std::string, int> starting;
    {
      testing::RecordingFileSystem recording(dir.path());
      const SubstituteFileSystem recorded(recording);
      c.operation(dir.path());
      operations = recording.operations();
      starting = recording.startingFiles();
    }
    const DirectorySnapshot after = snapshotDirectory(dir.path());
    ASSERT_NE(before, after);
    // The flushes are the record's; the checks need none.
    testing::UnflushedFileSystem unflushed;
    const SubstituteFileSystem quick(unflushed);
    for (const DirectorySnapshot& left : testing::powerCutStates(before, starting, operations, tally)) {
      ++states;
      testing::restoreDirectory(dir.path(), left);
      GameState loaded;
      loaded.directory = dir.path();
      ASSERT_NO_THROW(loadWorld(loaded)) << testing::snapshotDifferences(left, before);
      const DirectorySnapshot found = snapshotDirectory(dir.path());
      if (found == before) {
        ++oldGames;
      } else if (found == after) {
        ++newGames;
      } else {
        ADD_FAILURE() << "left: " << testing::snapshotDifferences(left, before) << "; found neither the game before ("
                      << testing::snapshotDifferences(found, before) << ") nor after ("
                      << testing::snapshotDifferences(found, after) << ")";
        continue;
      }
      c.operation(dir.path());
      testing::expectSameDirectory(snapshotDirectory(dir.path()), after);
    }
  }
  std::cout << "power cuts: " << tally.cuts << " cut points, " << tally.variants << " variants, " << states
            << " different directories; the load found " << oldGames << " games as before and " << newGames
            << " as after\n";
  EXPECT_GT(oldGames, 0);
  EXPECT_GT(newGames, 0);
}

}  // namespace
}  // namespace realm
