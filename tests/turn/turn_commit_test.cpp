// The monthly turn and its save are one commit: the news, the messages and
// the new year's paper of the month reach the game directory with the world
// the month produced, or nothing does. Cut at any of its file changes, the
// next load finds the month not run or run once, and playing on runs it
// exactly once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <iostream>

#include "platform/files/runtime_error.hpp"
#include "platform/files/typed_file.hpp"
#include "support/cut_writes.hpp"
#include "support/directory_snapshot.hpp"
#include "support/fixture.hpp"
#include "support/game_snapshot.hpp"
#include "support/faulty_file_system.hpp"
#include "turn_scenario.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

using testing::DirectorySnapshot;
using testing::snapshotDirectory;

using testing::expectSameDirectory;

struct TurnCase {
  const char* name;
  int month;          // before the turn
  int grownBy = 0;    // news lines and waiting messages added to the stores
};

const TurnCase kTurns[] = {
    {"January into February", 1},
    {"November into December", 11},
    {"December into the new year's January", 12},
    {"March into April, with a grown paper and message store", 3, 300},
    {"December into January, with a grown paper and message store", 12, 300},
};

void writeTheGame(const std::filesystem::path& directory, const TurnCase& turn) {
  testing::writeGameBeforeTheTurn(directory, turn.month);
  testing::growStores(directory, turn.grownBy, turn.grownBy);
}

TEST(MonthlyTurnCommit, TheTurnWritesItsNewsMessagesAndPaperWithItsWorld) {
  for (const TurnCase& turn : kTurns) {
    SCOPED_TRACE(turn.name);
    testing::TempDir dir;
    writeTheGame(dir.path(), turn);
    const DirectorySnapshot before = snapshotDirectory(dir.path());
    testing::loadAndRunTheTurn(dir.path());
    GameState after;
    after.directory = dir.path();
    loadWorld(after);
    EXPECT_EQ(after.world.month(), turn.month % 12 + 1);
    EXPECT_EQ(after.world.maintenanceDate(), "26/12/22");
    EXPECT_NE(after.region(1).owner(), 1);
    const std::vector<std::string> news = readNewsFile(after, kThisYearFile);
    const std::string month(kMonthNames[static_cast<std::size_t>(turn.month % 12 + 1)]);
    EXPECT_EQ(std::count(news.begin(), news.end(), month), 1) << month;
    EXPECT_EQ(news[news.size() - 2], "Region1 revolted from NationA");
    std::vector<MessageRecord> messages = readMessages(after);
    // The first in the free record, the second after the last.
    ASSERT_EQ(messages.size(), 4u + static_cast<std::size_t>(turn.grownBy));
    const std::string joined = after.nation(after.region(1).owner()).nationName();
    EXPECT_EQ(messages[1].text(), "Region1 revolted and joined " + joined);
    EXPECT_EQ(messages.back().text(), "Region1 joined your nation");
    if (turn.month == 12) {
      // Last year's paper is this year's as it was; the new one starts.
      EXPECT_TRUE(snapshotDirectory(dir.path())[kLastYearFile] == before.at(kThisYearFile));
      EXPECT_EQ(news[0], kYearHeading);
      EXPECT_EQ(news[1], "JAN");
    } else {
      EXPECT_TRUE(snapshotDirectory(dir.path())[kLastYearFile] == before.at(kLastYearFile));
    }
  }
}

// Mended: the turn's news, messages and January roll-over were written
// before its world was saved, so a visit cut off in between ran the month
// again: "NOV" twice in the paper, and in December last year's paper lost
// to the two-line new one.
TEST(MonthlyTurnCommit, MendedCutAtAnyChangeTheMonthRunsOnceAndNoYearIsLost) {
  int cuts = 0, oldStates = 0, newStates = 0;
  for (const TurnCase& turn : kTurns) {
    SCOPED_TRACE(turn.name);
    testing::TempDir dir;
    writeTheGame(dir.path(), turn);
    const DirectorySnapshot before = snapshotDirectory(dir.path());
    testing::loadAndRunTheTurn(dir.path());
    const DirectorySnapshot after = snapshotDirectory(dir.path());
    for (int error : {ENOSPC, EIO}) {
      const auto turn = [&] { testing::loadAndRunTheTurn(dir.path()); };
      testing::CutTally tally = testing::cutAtEveryChange(dir.path(), before, after, error, turn);
      EXPECT_GT(tally.oldStates, 0);
      EXPECT_GT(tally.newStates, 0);
      cuts += tally.cuts;
      oldStates += tally.oldStates;
      newStates += tally.newStates;
    }
  }
  std::cout << "monthly turns cut: " << cuts << " cuts, " << oldStates << " found the month not run, " << newStates
            << " found it run once\n";
  EXPECT_EQ(oldStates + newStates, cuts);
}

TEST(MonthlyTurnCommit, MendedAFullDiskDuringTheTurnReplacesNothingAndTheRetryWritesTheMonthOnce) {
  testing::TempDir dir;
  testing::writeGameBeforeTheTurn(dir.path(), 12);
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  const auto kept = static_cast<long long>(std::filesystem::file_size(dir.path() / kJournalFile));
  const DirectorySnapshot oldGame = testing::settledGameView(dir.path());
  testing::loadAndRunTheTurn(dir.path());
  const DirectorySnapshot newGame = testing::settledGameView(dir.path());
  // From no byte at all, a kilobyte more each time, until the disk holds
  // the whole commit.
  int failures = 0;
  for (long long space = 0;; space += 1000) {
    SCOPED_TRACE("space " + std::to_string(space));
    testing::restoreDirectory(dir.path(), before);
    bool failed = false;
    try {
      testing::FaultyFileSystem disk;
      disk.setSpaceLeft(space);
      const SubstituteFileSystem full(disk);
      testing::loadAndRunTheTurn(dir.path());
    } catch (const RuntimeError& error) {
      failed = true;
      EXPECT_TRUE(testing::namesAGameFileOrTheJournal(error.report(), 28)) << error.report();
    }
    if (!failed) break;
    ++failures;
    expectSameDirectory(testing::settledGameView(dir.path()), oldGame);
    testing::loadAndRunTheTurn(dir.path());
    expectSameDirectory(testing::settledGameView(dir.path()), newGame);
  }
  // The world files alone are 19,943 bytes, less what the kept journal
  // held already.
  EXPECT_GE(failures, (19943 - kept) / 1000);
  expectSameDirectory(testing::settledGameView(dir.path()), newGame);
}

}  // namespace
}  // namespace realm
