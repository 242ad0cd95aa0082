// realmholds-admin DIR reset as a sysop runs it: the question on the
// terminal answered n and y, refused off a terminal without --yes and
// while a visit plays, and the new game played at once.
#include <gtest/gtest.h>

#include "support/directory_snapshot.hpp"
#include "support/game_snapshot.hpp"
#include "visit_steps.hpp"

namespace realm {
namespace {

using e2e::CallerLine;
using e2e::Connection;
using e2e::DoorVisit;
using e2e::PtyUse;
using testing::DirectorySnapshot;
using testing::snapshotDirectory;

// The game's files but the visit log, which every run adds to.
DirectorySnapshot withoutLog(const std::filesystem::path& dir) {
  DirectorySnapshot files = testing::settledGameView(dir);
  files.erase("REALMHLD.LOG");
  return files;
}

std::string question(const std::filesystem::path& dir) {
  return "Reset the game in " + dir.string() + "? Every nation, region and message will be lost. [y/N] ";
}

// The new game of seed 5 as realmholds-newgame writes it.
std::map<std::string, std::string> newGameOfSeedFive() {
  testing::TempDir fresh;
  EXPECT_TRUE(writeNewGame(fresh.path(), 5));
  return e2e::gameFiles(fresh.path());
}

TEST(AdminReset, TheQuestionOnTheTerminalAnsweredNChangesNothingAndYResets) {
  testing::TempDir game;
  const std::filesystem::path dir = game.path();
  ASSERT_TRUE(e2e::warmUp(dir));  // Mary Jones rules a nation
  const DirectorySnapshot played = withoutLog(dir);
  ASSERT_NE(e2e::gameFiles(dir), newGameOfSeedFive());
  const struct {
    const char* typed;
    int status;
    const char* said;
  } kAnswers[] = {{"n\n", 7, "Nothing was changed."}, {"\n", 7, "Nothing was changed."}, {"y\n", 0, "is a new game"}};
  for (const auto& answer : kAnswers) {
    SCOPED_TRACE(answer.typed);
    CallerLine line = CallerLine::pty(PtyUse::wholeTerminal);
    testing::Child admin = line.start({.arguments = {e2e::kAdminProgram, dir.string(), "reset", "--seed", "5"}});
    ASSERT_TRUE(admin.started());
    ASSERT_TRUE(line.caller.waitFor(question(dir))) << line.caller.plain() << admin.describe();
    ASSERT_TRUE(line.caller.type(answer.typed));
    ASSERT_TRUE(line.caller.waitFor(answer.said)) << line.caller.plain() << admin.describe();
    EXPECT_TRUE(admin.endWithin(e2e::kStepMs).exitedWith(answer.status)) << admin.describe();
    if (answer.status != 0) testing::expectSameDirectory(withoutLog(dir), played);
  }
  EXPECT_EQ(e2e::gameFiles(dir), newGameOfSeedFive());
  EXPECT_TRUE(e2e::fileText(dir / "REALMHLD.LOG").ends_with("  node 0  (no caller)  no nation  reset  0 min\n"));
  // Mary Jones is a new caller of the new game: offered a nation again.
  DoorVisit visit = e2e::startDoor(dir);
  ASSERT_TRUE(e2e::reachDepartmentMenu(visit.caller())) << visit.describe();
  ASSERT_TRUE(visit.caller().type("Q") && visit.caller().waitFor("sure? ") && visit.caller().type("Y"));
  EXPECT_TRUE(visit.end(10000).exitedWith(0)) << visit.describe();
}

TEST(AdminReset, OffATerminalOnlyYesResetsAndAVisitInPlayRefusesIt) {
  testing::TempDir game;
  const std::filesystem::path dir = game.path();
  ASSERT_TRUE(e2e::warmUp(dir));
  const DirectorySnapshot played = withoutLog(dir);
  // Standard input is /dev/null: no question, no reset.
  const testing::ProgramRun asked = testing::runProgram({e2e::kAdminProgram, dir.string(), "reset"});
  EXPECT_EQ(asked.status, 2) << testing::describe(asked);
  EXPECT_EQ(asked.output, "");
  EXPECT_NE(asked.errors.find("give --yes to reset without the question"), std::string::npos) << asked.errors;
  testing::expectSameDirectory(withoutLog(dir), played);
  {
    DoorVisit visit = e2e::startDoor(dir);
    Connection& mary = visit.caller();
    ASSERT_TRUE(mary.waitFor("(-*-)") && mary.type("x")) << visit.describe();
    ASSERT_TRUE(mary.waitFor("W,?] ")) << visit.describe();
    const testing::ProgramRun busy =
        testing::runProgram({e2e::kAdminProgram, dir.string(), "reset", "--yes", "--seed", "5"});
    EXPECT_EQ(busy.status, 4) << testing::describe(busy);
    EXPECT_NE(busy.errors.find("REALMHLD.LCK"), std::string::npos) << busy.errors;
    ASSERT_TRUE(mary.type("Q") && mary.waitFor("sure? ") && mary.type("Y"));
    ASSERT_TRUE(visit.end(10000).exitedWith(0)) << visit.describe();
  }
  EXPECT_NE(e2e::gameFiles(dir), newGameOfSeedFive());
  const testing::ProgramRun reset =
      testing::runProgram({e2e::kAdminProgram, dir.string(), "reset", "--yes", "--seed", "5"});
  EXPECT_EQ(reset.status, 0) << testing::describe(reset);
  EXPECT_EQ(e2e::gameFiles(dir), newGameOfSeedFive());
  EXPECT_EQ(e2e::fileText(dir / "Config.dor"), played.at("Config.dor"));
}

}  // namespace
}  // namespace realm
