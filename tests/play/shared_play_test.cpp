/*
 * Tests several callers playing one game directory at once, each simulated in this process by a
 * SharedVisit with its own world in memory, terminal and node number. The visits meet in the files
 * of the directory, so what one commits reaches another when that one next begins a command. A
 * test builds a SharedGame, admits visits to it, runs commands in a chosen order and then checks
 * the saved world, the commit generation or the terminal text. The later tests put a bare
 * CommandLock or PresenceBoard in the place of another run, to hold the game or stand in line
 * without playing.
 */
#include "play/shared_play.hpp"

#include <gtest/gtest.h>

#include "platform/files/runtime_error.hpp"
#include "departments/civil/world_status.hpp"
#include "play/visit.hpp"
#include "support/fixture.hpp"
#include "world/commit_generation.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

constexpr const char* kFirstRuler = "JOHN DOE #1";
constexpr const char* kSecondRuler = "ANN LEE #1";

// A visit of shared play in a game directory: its own world, terminal and
// place among the others.
struct SharedVisit {
  GameState state;
  testing::ScriptTerminal terminal;
  Console console{terminal};
  testing::ScriptedRandom random;
  testing::FakeClock clock;
  // The references given here make the order of declaration matter: members are initialised from
  // the top down, so the state, console, random source and clock must stand above the game that
  // uses them.
  Game game{state, console, random, clock};
  // Optional because it needs the directory and node, which the constructor body supplies, and so
  // that a test can end the visit early with reset().
  std::optional<SharedPlay> shared;
  std::vector<std::string> sysopNotes;

  // Admitted as the ruler of `nation` in `dir`, at the department menu.
  SharedVisit(const std::filesystem::path& dir, int nation, const char* ruler, int node) {
    state.directory = dir;
    shared.emplace(dir, node);
    game.shared = &*shared;
    // The lambda keeps `this`, and game.shared points into this object's own optional, so a
    // SharedVisit must stay where it was built and not be copied or moved.
    game.tellSysop = [this](const std::string& note) { sysopNotes.push_back(note); };
    // Admission opens before the world is read and closes with endCommand, which commits the
    // ruler's name set in between. That is why each visit built here already counts as one
    // generation.
    EXPECT_TRUE(shared->beginAdmission(game));
    loadWorld(state);
    state.playerNation = nation;
    state.nation(nation).setLeaderName(ruler);
    EXPECT_TRUE(shared->enterVisit(game, ruler));
    shared->endCommand(game);
  }
  // One command: the key, `work` on the world, the return to the menu.
  void command(const std::function<void(GameState&)>& work) {
    // If this throws, neither `work` nor endCommand runs. Tests that expect the throw call
    // beginCommand directly.
    shared->beginCommand(game);
    work(state);
    shared->endCommand(game);
  }
};

// Reads the files into a fresh state, so that checks see what was committed and not what a visit
// still holds in memory.
GameState savedWorld(const std::filesystem::path& dir) {
  GameState saved;
  saved.directory = dir;
  loadWorld(saved);
  return saved;
}

// A fixture game set for shared play.
struct SharedGame {
  testing::TestGame fixture;
  SharedGame() {
    // Puts a generation file with a default CommitGeneration into the fixture's directory.
    // Counting starts there, so the first admission makes generation 1.
    GameDirectoryCommit commit(fixture.state.directory);
    commit.stage(kGenerationFile).append(CommitGeneration{}.bytes());
    commit.commit();
  }
  const std::filesystem::path& dir() { return fixture.state.directory; }
};

TEST(SharedPlay, EachCommandChangesTheWorldAsTheOthersLeftItAndLosesNoneOfTheirs) {
  SharedGame game;
  SharedVisit first(game.dir(), 1, kFirstRuler, 1);
  SharedVisit second(game.dir(), 2, kSecondRuler, 2);
  // Both read the world; the second's command commits first.
  second.command([](GameState& state) { state.nation(2).setTreasury(1234); });
  // The first visit loaded its world before the second was even admitted. Seeing 1234 here shows
  // that beginCommand took up the newer world; a stale copy would have written the old treasury
  // back over it.
  first.command([](GameState& state) {
    EXPECT_EQ(state.nation(2).treasury(), 1234);  // the world as the last commit left it
    state.nation(1).setTreasury(5678);
  });
  const GameState saved = savedWorld(game.dir());
  EXPECT_EQ(saved.nation(1).treasury(), 5678);
  EXPECT_EQ(saved.nation(2).treasury(), 1234);
  EXPECT_EQ(saved.nation(1).leaderName(), kFirstRuler);
  EXPECT_EQ(saved.nation(2).leaderName(), kSecondRuler);
}

TEST(SharedPlay, EveryCommitCountsTheGenerationOnFromTheOneItReadAndACommandThatChangesNothingCommitsNothing) {
  SharedGame game;
  SharedVisit first(game.dir(), 1, kFirstRuler, 1);  // admission: generation 1
  SharedVisit second(game.dir(), 2, kSecondRuler, 2);  // 2
  second.command([](GameState& state) { state.nation(2).setTreasury(1); });  // 3
  first.command([](GameState&) {});  // reads 3, changes nothing
  // The pair holds the current generation and the one it was made from. Two admissions and one
  // command give 3 made from 2, and the empty command leaves that as it is; the next real change
  // gives 4 made from 3.
  EXPECT_EQ(readCommitGeneration(game.dir()), (CommitGeneration{3, 2}));
  first.command([](GameState& state) { state.nation(1).setTreasury(2); });
  EXPECT_EQ(readCommitGeneration(game.dir()), (CommitGeneration{4, 3}));
  EXPECT_EQ(first.state.generation, 4u);
}

TEST(SharedPlay, AMessageToARulerWhoIsPlayingIsShownAtTheNextMenu) {
  SharedGame game;
  SharedVisit first(game.dir(), 1, kFirstRuler, 1);
  SharedVisit second(game.dir(), 2, kSecondRuler, 2);
  second.command([](GameState& state) { sendMessage(state, "Peace, neighbour.", 2, 1); });
  first.terminal.clearRecord();
  first.command([](GameState&) {});
  EXPECT_NE(first.terminal.text.find("Message from NationB:\r\nPeace, neighbour.\r\n-----"), std::string::npos)
      << first.terminal.text;
  // Shown once: freed with the command's commit.
  first.terminal.clearRecord();
  // Another commit gives the first visit a changed world to take up, so a message still waiting in
  // the store would have a chance to show again.
  second.command([](GameState& state) { state.nation(2).setTreasury(9); });
  first.command([](GameState&) {});
  EXPECT_EQ(first.terminal.text.find("Peace, neighbour."), std::string::npos);
}

TEST(SharedPlay, ANewMonthIsToldInOneLineAtTheNextCommand) {
  SharedGame game;
  SharedVisit first(game.dir(), 1, kFirstRuler, 1);
  SharedVisit second(game.dir(), 2, kSecondRuler, 2);
  const int month = first.state.world.month();
  second.command([&](GameState& state) { state.world.setMonth(month + 1); });
  first.terminal.clearRecord();
  first.command([](GameState&) {});
  // Compares the whole text, so any second line or repeated notice fails the test as well.
  EXPECT_EQ(first.terminal.text, "A new month has begun: " + gameDateText(month + 1, first.state.world.year()) +
                                     ".\r\n");
  EXPECT_EQ(first.state.gameDate, gameDateText(month + 1, first.state.world.year()));
}

TEST(SharedPlay, ARulerWhoseNationWasTakenFromThemIsToldAndTheVisitEndsUncommitted) {
  SharedGame game;
  SharedVisit first(game.dir(), 1, kFirstRuler, 1);
  SharedVisit second(game.dir(), 2, kSecondRuler, 2);
  second.command([](GameState& state) { state.nation(1).setLeaderName(kLeaderless); });
  try {
    first.shared->beginCommand(first.game);
    FAIL() << "the visit went on";
  } catch (const ProgramExit& end) {
    EXPECT_EQ(end.how(), "nation lost to another run");
  }
  EXPECT_NE(first.terminal.text.find("You no longer rule NationA."), std::string::npos);
  // The first visit's memory still came from a world where it ruled. The nation staying leaderless
  // on disk shows that the ending visit wrote none of that back.
  EXPECT_EQ(savedWorld(game.dir()).nation(1).leaderName(), kLeaderless);
}

TEST(SharedPlay, ARulerWhoAbdicatedInTheirOwnCommandPlaysOnAsAlone) {
  SharedGame game;
  SharedVisit first(game.dir(), 1, kFirstRuler, 1);
  SharedVisit second(game.dir(), 2, kSecondRuler, 2);
  // The saved result is the same as in the test before, a leaderless nation 1, but here the
  // visit's own commit made it, so the next beginCommand must not take it for a loss.
  first.command([](GameState& state) { state.nation(1).setLeaderName(kLeaderless); });
  second.command([](GameState& state) { state.nation(2).setTreasury(3); });
  EXPECT_NO_THROW(first.command([](GameState&) {}));
}

TEST(SharedPlay, TheSysopsHiddenCommandTakesNoNationAnotherCallerPlays) {
  SharedGame game;
  SharedVisit first(game.dir(), 1, kFirstRuler, 1);
  // Node 5 differs from nation 2, so the refusal below can be right only if it names the node.
  SharedVisit second(game.dir(), 2, kSecondRuler, 5);
  first.terminal.clearRecord();
  EXPECT_FALSE(first.shared->switchNation(first.game, 2));
  EXPECT_EQ(first.terminal.text, "NationB is being played from node 5 just now.\r\n");
  EXPECT_EQ(first.state.playerNation, 1);
  EXPECT_TRUE(first.shared->switchNation(first.game, 3));
  EXPECT_EQ(first.state.playerNation, 3);
  // The switch also moved the first visit's place among the players: others now see NationC at
  // node 1 and no longer NationA.
  EXPECT_EQ(second.shared->othersPlaying(second.game), (std::vector<std::string>{"NationC (node 1)"}));
}

TEST(SharedPlay, AVisitWaitingForTheLockHasItBeforeOneWhoseKeyCameLater) {
  SharedGame game;
  SharedVisit fast(game.dir(), 1, kFirstRuler, 1);
  // Another visit waited for the lock while it was held; the lock is free
  // now, and the fast caller's key comes first.
  PresenceBoard earlier(game.dir());
  ASSERT_TRUE(earlier.enter({9, 2, kSecondRuler}));
  earlier.markWaiting(true);
  fast.terminal.clearRecord();
  // Nobody holds the lock here. The mark set by `earlier` alone keeps this caller waiting until
  // its wait runs out.
  EXPECT_THROW(fast.shared->beginCommand(fast.game), ProgramExit);
  EXPECT_EQ(fast.terminal.text, std::string(kOthersActing) + "\r\n");
  earlier.markWaiting(false);  // it has had its turn
  fast.shared->beginCommand(fast.game);
  EXPECT_TRUE(fast.shared->inCommand());
}

TEST(SharedPlay, VisitsWaitingForTheLockAreServedInTheOrderTheyCame) {
  SharedGame game;
  SharedVisit first(game.dir(), 1, kFirstRuler, 1);
  CommandLock held(game.dir());
  ASSERT_TRUE(held.tryTake());
  // The mark of waiting outlasts the failed wait, which is what lets `later` find somebody before
  // it below.
  EXPECT_THROW(first.shared->beginCommand(first.game), ProgramExit);  // waited, and is in line
  PresenceBoard later(game.dir());
  ASSERT_TRUE(later.enter({3, 2, kSecondRuler}));
  later.markWaiting(true);
  EXPECT_TRUE(later.anotherWaitsBefore());
  PresenceBoard probe(game.dir());  // a visit with no place waits behind all
  EXPECT_TRUE(probe.anotherWaitsBefore());
}

TEST(SharedPlay, AMarkOfAVisitThatHasEndedHoldsNobodyBack) {
  SharedGame game;
  SharedVisit fast(game.dir(), 1, kFirstRuler, 1);
  {
    // The inner scope ends this board without markWaiting(false), as a run that dies while waiting
    // would.
    PresenceBoard killed(game.dir());
    ASSERT_TRUE(killed.enter({9, 2, kSecondRuler}));
    killed.markWaiting(true);
  }  // its slot's lock goes with it; its bytes stay in the file
  fast.shared->beginCommand(fast.game);
  EXPECT_TRUE(fast.shared->inCommand());
}

TEST(SharedPlay, TheMenusListAndHelpAreShownWhileAnotherRunHoldsTheGame) {
  SharedGame game;
  SharedVisit reader(game.dir(), 1, kFirstRuler, 1);
  CommandLock other(game.dir());
  ASSERT_TRUE(other.tryTake());
  reader.terminal.clearRecord();
  reader.terminal.type("?H");
  // The script running out at the next key wait is the expected end. A ProgramExit instead would
  // mean that one of the two keys had waited for the held lock.
  EXPECT_THROW(runDepartmentMenu(reader.game), testing::ScriptExhausted);
  EXPECT_NE(reader.terminal.text.find("[W]orld status"), std::string::npos);
  EXPECT_EQ(reader.terminal.filesShown, (std::vector<std::string>{"HELPB"}));
  EXPECT_EQ(reader.terminal.text.find(kOthersActing), std::string::npos);
}

TEST(SharedPlay, WorldStatusGivesUpTheGameBeforeItsQuestion) {
  SharedGame game;
  SharedVisit reader(game.dir(), 1, kFirstRuler, 1);
  reader.shared->beginCommand(reader.game);
  reader.terminal.type("N");
  showWorldStatus(reader.game);
  // The test itself never calls endCommand, so the command can only have been closed inside
  // showWorldStatus.
  EXPECT_FALSE(reader.shared->inCommand());
  EXPECT_NE(reader.terminal.text.find("Nobody else is playing just now."), std::string::npos);
}

TEST(SharedPlay, ALockNeverGivenUpEndsTheWaitWithALineAndTheSysopIsToldWhatHoldsIt) {
  SharedGame game;
  SharedVisit first(game.dir(), 1, kFirstRuler, 1);
  CommandLock held(game.dir());
  ASSERT_TRUE(held.tryTake());
  first.terminal.clearRecord();
  try {
    first.shared->beginCommand(first.game);
    FAIL() << "the wait did not end";
  } catch (const ProgramExit& end) {
    EXPECT_EQ(end.how(), "game lock held by another run");
  }
  EXPECT_EQ(first.terminal.text, std::string(kOthersActing) + "\r\n");
  // Must be an ASSERT: the next line reads the first note, which would be out of range in an empty
  // list.
  ASSERT_EQ(first.sysopNotes.size(), 1u);
  EXPECT_NE(first.sysopNotes[0].find("REALMHLD.LCK"), std::string::npos);
}

TEST(SharedPlay, WhoElsePlaysIsListedByNodeWithoutThisVisit) {
  SharedGame game;
  SharedVisit first(game.dir(), 3, kFirstRuler, 7);
  SharedVisit second(game.dir(), 1, kSecondRuler, 2);
  SharedVisit third(game.dir(), 2, "CY DEE #1", 4);
  EXPECT_EQ(first.shared->othersPlaying(first.game), (std::vector<std::string>{"NationA (node 2)", "NationB (node 4)"}));
  // Destroying the SharedPlay gives up its place on the list. The visit's game still points at it,
  // so `third` must not run commands after this.
  third.shared.reset();  // that visit has ended
  EXPECT_EQ(first.shared->othersPlaying(first.game), (std::vector<std::string>{"NationA (node 2)"}));
}

}  // namespace
}  // namespace realm
