// The save and the monthly turn cut by a power cut: every change and flush
// they make is recorded, and from the record every directory a power cut
// could leave is built (support/power_cut.hpp states the model: what was
// never flushed may be lost, kept in part, torn at a sector or kept out of
// order). The real load of each finds exactly the game before or exactly
// the game after, never a mixture, and playing on reaches the game after.
// Some start with the journal an earlier visit's save kept, which the
// operation's load settles before its own commit writes over it.

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "support/directory_snapshot.hpp"
#include "support/fixture.hpp"
#include "support/game_snapshot.hpp"
#include "support/played_save.hpp"
#include "support/power_cut.hpp"
#include "support/recording_file_system.hpp"
#include "turn_scenario.hpp"

namespace realm {
namespace {

using testing::DirectorySnapshot;
using testing::snapshotDirectory;

// A first visit of the day: the turn, then the caller's save, in one run
// (the save's commit settles the turn's first).
void loadRunTheTurnAndSave(const std::filesystem::path& directory) {
  GameState state;
  state.directory = directory;
  loadWorld(state);
  testing::runTheTurn(state);
  state.nation(1).setTreasury(4321);
  saveWorld(state);
}

// An earlier visit's save, whose journal the next commit finds kept.
void saveAnEarlierVisit(const std::filesystem::path& directory) {
  GameState visit;
  visit.directory = directory;
  loadWorld(visit);
  visit.nation(3).setTreasury(555);
  visit.region(7).setMen(55);
  recomputeWorldPopulation(visit);
  saveWorld(visit);
}

// A visit of nation 3's ruler: the message waiting is read and freed, an
// answer goes into the first free record, an announcement into the paper,
// and the save commits them with the treasury the visit spent. Played on
// from the saved game (its treasury spent), there is nothing left to do.
void loadReadAnswerAndSave(const std::filesystem::path& directory) {
  GameState state;
  state.directory = directory;
  loadWorld(state);
  if (state.nation(3).treasury() != 4321) {
    freeMessage(state, 0);  // "Waiting for C"
    sendMessage(state, "Peace between us?", 3, 5);
    writeNews(state, "NationC made an announcement:");
    state.nation(3).setTreasury(4321);
  }
  saveWorld(state);
}

// Two visits, the first of them making the journal.
void saveTwoVisits(const std::filesystem::path& directory) {
  saveAnEarlierVisit(directory);
  testing::loadPlayAndSave(directory);
}

struct CutCase {
  const char* name;
  int month;                  // the game's month before the operation
  int grownBy;                // news lines and waiting messages added
  void (*earlier)(const std::filesystem::path&);  // run before, or null
  void (*operation)(const std::filesystem::path&);
  // For an operation of two commits, its first alone: a cut between them
  // finds the game it leaves. Else null.
  void (*firstCommit)(const std::filesystem::path&) = nullptr;
};

const CutCase kCases[] = {
    {"a save", 1, 0, nullptr, testing::loadPlayAndSave},
    {"a save after an earlier visit's", 1, 0, saveAnEarlierVisit, testing::loadPlayAndSave},
    {"two visits' saves, the first making the journal", 1, 0, nullptr, saveTwoVisits, saveAnEarlierVisit},
    {"a turn of January", 1, 0, nullptr, testing::loadAndRunTheTurn},
    {"a turn and a save in one visit", 4, 0, saveAnEarlierVisit, loadRunTheTurnAndSave, testing::loadAndRunTheTurn},
    {"a turn into the new year", 12, 0, nullptr, testing::loadAndRunTheTurn},
    {"a turn with a grown paper and message store", 4, 300, nullptr, testing::loadAndRunTheTurn},
    {"a turn into the new year with a grown paper", 12, 300, saveAnEarlierVisit, testing::loadAndRunTheTurn},
    {"a visit's save with its frees, message and news", 4, 0, nullptr, loadReadAnswerAndSave},
    {"a visit's save with a grown paper and message store", 4, 300, saveAnEarlierVisit, loadReadAnswerAndSave},
};

TEST(PowerCut, EveryDirectoryACutLeavesLoadsAsTheGameBeforeOrAfterAndPlaysOn) {
  testing::PowerCutTally tally;
  int states = 0, oldGames = 0, newGames = 0, betweenGames = 0;
  for (const CutCase& c : kCases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    testing::writeGameBeforeTheTurn(dir.path(), c.month);
    testing::growStores(dir.path(), c.grownBy, c.grownBy);
    if (c.earlier) c.earlier(dir.path());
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
    const DirectorySnapshot oldGame = testing::settledGameView(dir.path(), before);
    const DirectorySnapshot newGame = testing::settledGameView(dir.path(), after);
    DirectorySnapshot betweenGame;
    if (c.firstCommit) {
      testing::restoreDirectory(dir.path(), before);
      c.firstCommit(dir.path());
      betweenGame = testing::settledGameView(dir.path());
    }
    for (const DirectorySnapshot& left : testing::powerCutStates(before, starting, operations, tally)) {
      ++states;
      testing::restoreDirectory(dir.path(), left);
      GameState loaded;
      loaded.directory = dir.path();
      ASSERT_NO_THROW(loadWorld(loaded)) << testing::snapshotDifferences(left, before);
      const DirectorySnapshot found = testing::gameView(snapshotDirectory(dir.path()));
      if (found == oldGame) {
        ++oldGames;
      } else if (found == newGame) {
        ++newGames;
      } else if (c.firstCommit && found == betweenGame) {
        ++betweenGames;
      } else {
        ADD_FAILURE() << "left: " << testing::snapshotDifferences(left, before) << "; found neither the game before ("
                      << testing::snapshotDifferences(found, oldGame) << ") nor after ("
                      << testing::snapshotDifferences(found, newGame) << ")";
        continue;
      }
      c.operation(dir.path());
      testing::expectSameDirectory(testing::settledGameView(dir.path()), newGame);
    }
  }
  std::cout << "power cuts: " << tally.cuts << " cut points, " << tally.variants << " variants, " << states
            << " different directories; the load found " << oldGames << " games as before, " << newGames
            << " as after and " << betweenGames << " between two commits\n";
  EXPECT_GT(oldGames, 0);
  EXPECT_GT(newGames, 0);
  EXPECT_GT(betweenGames, 0);
}

}  // namespace
}  // namespace realm
