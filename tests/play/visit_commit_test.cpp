// A visit's changes to the side stores (the frees of the messages delivered
// at its admission, a message sent, news, a barred name) reach the game
// directory in the commit that saves its world, and only there: nothing of
// them is on disk before it, and a visit cut off at any change of the save
// leaves the game exactly as it was or exactly as saved.

#include <gtest/gtest.h>

#include "platform/files/file_writes.hpp"
#include "platform/files/runtime_error.hpp"
#include "departments/civil/diplomacy.hpp"
#include "departments/civil/newspaper.hpp"
#include "play/admission.hpp"
#include "play/visit_end.hpp"
#include "support/directory_snapshot.hpp"
#include "support/fixture.hpp"
#include "support/game_snapshot.hpp"
#include "support/recording_file_system.hpp"
#include "support/faulty_file_system.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

using testing::DirectorySnapshot;
using testing::snapshotDirectory;

// A game where two messages wait for nation 1 around one for nation 2.
struct VisitCommit : ::testing::Test {
  testing::TestGame t;
  void SetUp() override {
    testing::appendRawMessage(t.state, "For A", 3, 1);
    testing::appendRawMessage(t.state, "For B", 3, 2);
    testing::appendRawMessage(t.state, "Also for A", 4, 1);
  }
  // The visit from its load up to its save: the caller of nation 1 reads
  // the two messages, sends nation 2 one, makes news, gives up the nation.
  void playToTheSave() {
    t.state = GameState{};
    t.state.directory = t.dir.path();
    loadWorld(t.state);
    t.state.playerNation = 1;
    ASSERT_EQ(deliverMessages(t.game, 1), 2);
    sendMessage(t.state, "Grain for oil?", 1, 2);
    writeNews(t.state, "NationA made an announcement:");
    barCaller(t.state, "John Doe #1");
    t.state.nation(1).setTreasury(4321);
  }
  void playAndSave() {
    playToTheSave();
    saveWorld(t.state);
  }
};

std::vector<std::string> recipientsAndTexts(const GameState& state) {
  std::vector<std::string> found;
  for (const MessageRecord& m : readMessages(state))
    found.push_back(std::to_string(m.recipient()) + (m.recipient() == kFreeRecord ? "" : " " + m.text()));
  return found;
}

GameState savedGame(const std::filesystem::path& directory) {
  GameState saved;
  saved.directory = directory;
  loadWorld(saved);
  return saved;
}

bool barred(const GameState& state, const std::string& identity) { return isBarred(state, identity); }

TEST_F(VisitCommit, NothingOfTheVisitIsOnDiskBeforeItsSaveAndAllOfItAfter) {
  const DirectorySnapshot before = snapshotDirectory(t.dir.path());
  playToTheSave();
  testing::expectSameDirectory(snapshotDirectory(t.dir.path()), before);
  // The visit reads its own writes: the frees, the message in the first
  // freed record, the news, the barred name.
  const std::vector<std::string> played{"2 Grain for oil?", "2 For B", "0"};
  EXPECT_EQ(recipientsAndTexts(t.state), played);
  EXPECT_EQ(testing::newsLines(t.state).back(), "NationA made an announcement:");
  EXPECT_TRUE(barred(t.state, "John Doe #1"));

  saveWorld(t.state);
  const GameState saved = savedGame(t.dir.path());
  EXPECT_EQ(recipientsAndTexts(saved), played);
  EXPECT_EQ(testing::newsLines(saved).back(), "NationA made an announcement:");
  EXPECT_TRUE(barred(saved, "John Doe #1"));
  EXPECT_EQ(saved.nation(1).treasury(), 4321);
  // Saved once: a second save writes nothing again.
  saveWorld(t.state);
  EXPECT_EQ(recipientsAndTexts(savedGame(t.dir.path())), played);
  EXPECT_EQ(testing::newsLines(saved).size(), testing::newsLines(savedGame(t.dir.path())).size());
}

// The caller's own commands read what the visit holds: the paper shows the
// announcement made, and the second message goes after the first, not over
// it; the disk has none of it until the save.
TEST_F(VisitCommit, TheCallersCommandsReadTheNewsAndMessagesTheVisitMade) {
  const DirectorySnapshot before = snapshotDirectory(t.dir.path());
  playToTheSave();
  t.terminal.type("mPeace in our time\r" "s2\rSecond letter\r" "q");
  runDiplomacyDepartment(t.game);
  t.terminal.text.clear();
  t.terminal.type("t\r");
  readNewspaper(t.game);
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
  EXPECT_NE(t.terminal.text.find("NationA made an announcement:\r\nNationA made an announcement:\r\n"
                                 "--- Peace in our time\r\n"),
            std::string::npos)
      << t.terminal.text;
  EXPECT_EQ(recipientsAndTexts(t.state), (std::vector<std::string>{"2 Grain for oil?", "2 For B", "2 Second letter"}));
  testing::expectSameDirectory(snapshotDirectory(t.dir.path()), before);
}

// The door kit ends the visit: inside a command (its news and message made,
// the command not done) nothing is saved, neither the world nor what the
// visit holds; at a menu both are, together.
TEST_F(VisitCommit, AVisitEndedInsideACommandSavesNothingAndAtAMenuAllOfIt) {
  const DirectorySnapshot before = snapshotDirectory(t.dir.path());
  playToTheSave();
  t.game.betweenCommands = false;
  EXPECT_FALSE(saveVisitEndedBetweenCommands(t.game, false));
  testing::expectSameDirectory(snapshotDirectory(t.dir.path()), before);
  t.game.betweenCommands = true;
  EXPECT_TRUE(saveVisitEndedBetweenCommands(t.game, false));
  const GameState saved = savedGame(t.dir.path());
  EXPECT_EQ(recipientsAndTexts(saved), (std::vector<std::string>{"2 Grain for oil?", "2 For B", "0"}));
  EXPECT_TRUE(barred(saved, "John Doe #1"));
  EXPECT_EQ(saved.nation(1).treasury(), 4321);
}

// Every change of the visit cut in turn (a failed write, as a kill or a
// full disk there): the next load finds the game before the visit, its
// messages still waiting, or the game the save made, never a part of it.
TEST_F(VisitCommit, CutAtAnyChangeTheNextLoadFindsTheGameBeforeOrTheSavedOne) {
  testing::UnflushedFileSystem unflushed;
  const SubstituteFileSystem quick(unflushed);
  const DirectorySnapshot before = snapshotDirectory(t.dir.path());
  playAndSave();
  const DirectorySnapshot after = snapshotDirectory(t.dir.path());
  const DirectorySnapshot oldGame = testing::settledGameView(t.dir.path(), before);
  const DirectorySnapshot newGame = testing::settledGameView(t.dir.path(), after);
  int oldStates = 0, newStates = 0;
  for (long step = 0;; ++step) {
    SCOPED_TRACE("cut at change " + std::to_string(step));
    testing::restoreDirectory(t.dir.path(), before);
    testing::FaultyFileSystem disk;
    disk.failChange(step, EIO);
    bool failed = false;
    try {
      const SubstituteFileSystem faulty(disk);
      playAndSave();
    } catch (const RuntimeError&) {
      failed = true;
    }
    const bool ranThrough = disk.changesMade() <= step;
    if (ranThrough) break;
    EXPECT_TRUE(failed);
    const DirectorySnapshot found = testing::settledGameView(t.dir.path());
    if (found == oldGame) {
      ++oldStates;
      EXPECT_EQ(messagesWaitingFor(savedGame(t.dir.path()), 1).size(), 2u);
    } else if (found == newGame) {
      ++newStates;
    } else {
      ADD_FAILURE() << "neither the game before (" << testing::snapshotDifferences(found, oldGame)
                    << ") nor the saved one (" << testing::snapshotDifferences(found, newGame) << ")";
    }
  }
  EXPECT_GT(oldStates, 0);
  EXPECT_GT(newStates, 0);
}

}  // namespace
}  // namespace realm
