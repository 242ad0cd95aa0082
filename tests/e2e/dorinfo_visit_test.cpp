#include <gtest/gtest.h>

#include <regex>

#include "support/fixture.hpp"
#include "visit_steps.hpp"
#include "world/game_state.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

using e2e::fileText;
using e2e::kDoorProgram;
using e2e::DoorVisit;

// The door's exit code once it has ended by itself (within 20 s), or -1.
// The caller reads to the end before leaving: the end of the input would
// be the caller gone, and drop the keys not yet read.
int finish(DoorVisit& visit) {
  const e2e::ChildEnd end = visit.end(20000);
  return end.ended && end.exited ? end.code : -1;
}

TEST(DorinfoVisit, ACallerOnStandardInputAndOutputPlaysAndQuits) {
  testing::TempDir game;
  e2e::prepareGame(game.path());

  DoorVisit visit = e2e::startDoor(game.path(), {kDoorProgram, "1"});
  ASSERT_TRUE(visit.started());
  e2e::Connection& caller = visit.caller();
  ASSERT_TRUE(caller.waitFor("(-*-)")) << visit.describe();
  caller.type("x");
  ASSERT_TRUE(caller.waitFor("Do you wish to take control of it? ")) << visit.describe();
  caller.type("Y");
  ASSERT_TRUE(caller.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ")) << visit.describe();
  caller.type("Q");
  ASSERT_TRUE(caller.waitFor("Are you sure? ")) << visit.describe();
  caller.type("Y");
  EXPECT_EQ(finish(visit), 0) << visit.describe();

  std::string said = caller.plain();
  EXPECT_NE(said.find("* * * Saving * * *"), std::string::npos) << said;
  // The visit log has its line (node 1: the digit of DORINFO1.DEF).
  const std::string log = fileText(game.path() / "REALMHLD.LOG");
  EXPECT_NE(log.find("  node 1  MARY JONES  nation "), std::string::npos) << log;
  EXPECT_TRUE(log.ends_with("  quit and saved  0 min\n")) << log;
  // ANSI colours for a caller of graphics value 2.
  EXPECT_NE(caller.bytes().find("\x1b["), std::string::npos);
  // The door kit's own messages stay on the local side.
  for (const char* local : {"Realmholds door kit", "Initializing....", "Com port information", "Fossil",
                            "Configuration file"})
    EXPECT_EQ(said.find(local), std::string::npos) << local;
  EXPECT_EQ(visit.door().errors(), "");

  std::smatch offered;
  ASSERT_TRUE(std::regex_search(said, offered, std::regex("[\n\f]([^\n\f]+) is leaderless, and controls"))) << said;
  GameState state;
  state.directory = game.path();
  loadWorld(state);
  int ruled = 0;
  for (int n = 1; n <= kNations; ++n)
    if (state.nation(n).leaderName() == "Mary Jones #1") {
      ++ruled;
      EXPECT_EQ(state.nation(n).nationName(), offered[1].str());
    }
  EXPECT_EQ(ruled, 1);
  // The configuration was read, not replaced.
  EXPECT_EQ(fileText(game.path() / "Config.dor").substr(0, 5), "Sam\r\n");
}

// A DORINFO caller of graphics value 1 (graphics without colour, as
// ENiGMA½ writes for its ANSI callers) up to the offer of a nation, then
// gone.
// Gives what the caller was sent.
std::string graphicsOneCallerSees(const std::vector<std::string>& arguments) {
  testing::TempDir game;
  e2e::prepareGame(game.path());
  e2e::writeFile(game.path() / "DORINFO1.DEF",
                 e2e::dropFile({"Night Owl", "Sam", "Sysop", "COM1", "19200 BAUD,N,8,1", " ", "mary", "jones",
                                "Springfield", "1", "30", "60"}));
  DoorVisit visit = e2e::startDoor(game.path(), arguments);
  EXPECT_TRUE(visit.started());
  if (!visit.started()) return {};
  e2e::Connection& caller = visit.caller();
  EXPECT_TRUE(caller.waitFor("(-*-)")) << visit.describe();
  caller.type("x");
  EXPECT_TRUE(caller.waitFor("Do you wish to take control of it? ")) << visit.describe();
  caller.hangUp();
  visit.end(20000);
  return caller.bytes();
}

TEST(DorinfoVisit, AnsiOptionGivesAGraphicsOneCallerColour) {
  EXPECT_EQ(graphicsOneCallerSees({kDoorProgram, "1"}).find("\x1b["), std::string::npos);
  EXPECT_NE(graphicsOneCallerSees({kDoorProgram, "--ansi", "1"}).find("\x1b["), std::string::npos);
}

TEST(DorinfoVisit, AMissingDropFileEndsWithNothingSentToTheCaller) {
  testing::TempDir game;
  e2e::prepareGame(game.path());
  std::filesystem::remove(game.path() / "DORINFO1.DEF");
  const std::string before = fileText(game.path() / "NATIONS.RLM");

  DoorVisit visit = e2e::startDoor(game.path(), {kDoorProgram, "1"});
  ASSERT_TRUE(visit.started());
  EXPECT_EQ(finish(visit), 0) << visit.describe();
  EXPECT_EQ(visit.caller().bytes(), "");
  // Nobody watches the local screen, so the BBS's log gets the reason.
  EXPECT_EQ(visit.door().errors(), "Can't open DORINFO1.DEF\n");
  EXPECT_EQ(fileText(game.path() / "NATIONS.RLM"), before);
}

// The node the command line gives is known before the file is opened: the
// log line of a start that found no DORINFO file still names it.
TEST(DorinfoVisit, AMissingDropFileIsLoggedUnderTheNodeOfTheCommandLine) {
  testing::TempDir game;
  e2e::prepareGame(game.path());

  DoorVisit visit = e2e::startDoor(game.path(), {kDoorProgram, "3"});
  ASSERT_TRUE(visit.started());
  EXPECT_EQ(finish(visit), 0) << visit.describe();
  EXPECT_EQ(visit.door().errors(), "Can't open DORINFO3.DEF\n");
  const std::string log = fileText(game.path() / "REALMHLD.LOG");
  EXPECT_NE(log.find("  node 3  (no caller)  no nation  "), std::string::npos) << log;
}

TEST(DorinfoVisit, AnUnknownOptionIsReportedOnStandardError) {
  testing::TempDir game;
  e2e::prepareGame(game.path());
  DoorVisit visit = e2e::startDoor(game.path(), {kDoorProgram, "--colour", "1"});
  ASSERT_TRUE(visit.started());
  EXPECT_EQ(finish(visit), 1) << visit.describe();
  EXPECT_EQ(visit.caller().bytes(), "");
  EXPECT_EQ(visit.door().errors(), "realmholds: Unknown option --colour\n");
}

}  // namespace
}  // namespace realm
