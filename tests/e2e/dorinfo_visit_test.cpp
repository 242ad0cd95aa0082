#include <gtest/gtest.h>

#include <regex>

#include "piped_door.hpp"
#include "support/fixture.hpp"
#include "world/game_state.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

using e2e::fileText;
using e2e::kDoorProgram;
using e2e::PipedDoor;

// The door's exit code once it has ended (within 20 s), or -1.
int finish(PipedDoor& door) {
  door.closeKeys();
  const e2e::DoorEnd end = door.waitEnd(20000);
  return end.ended && !end.signalled ? end.code : -1;
}

TEST(DorinfoVisit, ACallerOnStandardInputAndOutputPlaysAndQuits) {
  testing::TempDir game;
  testing::TempDir scratch;
  e2e::prepareGame(game.path());
  const std::filesystem::path errors = scratch.path() / "errors";

  PipedDoor door(game.path(), errors, {kDoorProgram, "1"});
  ASSERT_TRUE(door.started());
  ASSERT_TRUE(door.waitFor("(-*-)")) << door.plain();
  door.type("x");
  ASSERT_TRUE(door.waitFor("Do you wish to take control of it? ")) << door.plain();
  door.type("Y");
  ASSERT_TRUE(door.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ")) << door.plain();
  door.type("Q");
  ASSERT_TRUE(door.waitFor("Are you sure? ")) << door.plain();
  door.type("Y");
  EXPECT_EQ(finish(door), 0);

  std::string said = door.plain();
  EXPECT_NE(said.find("* * * Saving * * *"), std::string::npos) << said;
  // The visit log has its line (node 1: the digit of DORINFO1.DEF).
  const std::string log = fileText(game.path() / "REALMHLD.LOG");
  EXPECT_NE(log.find("  node 1  MARY JONES  nation "), std::string::npos) << log;
  EXPECT_TRUE(log.ends_with("  quit and saved  0 min\n")) << log;
  // ANSI colours for a caller of graphics value 2.
  EXPECT_NE(door.output().find("\x1b["), std::string::npos);
  // The door kit's own messages stay on the local side.
  for (const char* local : {"Realmholds door kit", "Initializing....", "Com port information", "Fossil",
                            "Configuration file"})
    EXPECT_EQ(said.find(local), std::string::npos) << local;
  EXPECT_EQ(fileText(errors), "");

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

TEST(DorinfoVisit, AMissingDropFileEndsWithNothingSentToTheCaller) {
  testing::TempDir game;
  testing::TempDir scratch;
  e2e::prepareGame(game.path());
  std::filesystem::remove(game.path() / "DORINFO1.DEF");
  const std::string before = fileText(game.path() / "NATIONS.RLM");

  PipedDoor door(game.path(), scratch.path() / "errors", {kDoorProgram, "1"});
  ASSERT_TRUE(door.started());
  EXPECT_EQ(finish(door), 0);
  EXPECT_EQ(door.output(), "");
  // Nobody watches the local screen, so the BBS's log gets the reason.
  EXPECT_EQ(fileText(scratch.path() / "errors"), "Can't open DORINFO1.DEF\n");
  EXPECT_EQ(fileText(game.path() / "NATIONS.RLM"), before);
}

TEST(DorinfoVisit, AnUnknownOptionIsReportedOnStandardError) {
  testing::TempDir game;
  testing::TempDir scratch;
  e2e::prepareGame(game.path());
  PipedDoor door(game.path(), scratch.path() / "errors", {kDoorProgram, "--colour", "1"});
  ASSERT_TRUE(door.started());
  EXPECT_EQ(finish(door), 1);
  EXPECT_EQ(door.output(), "");
  EXPECT_EQ(fileText(scratch.path() / "errors"), "realmholds: Unknown option --colour\n");
}

}  // namespace
}  // namespace realm
