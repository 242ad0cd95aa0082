// A caller who closes the connection in the middle of a visit: the door,
// waiting for a key on the caller's socket, sees the connection end and
// stops at once, with nothing saved.

#include "game_directory.hpp"
#include "support/fixture.hpp"

namespace realm::e2e {
namespace {

using testing::Child;

TEST(CallerHangup, ClosingTheConnectionMidVisitEndsTheDoorWithinASecondWorldUnchanged) {
  testing::TempDir game;
  testing::TempDir node;
  makeGame(game.path(), 0);
  const std::map<std::string, std::string> before = gameFiles(game.path());

  // As a BBS starts a socket door: the connection under its own number.
  CallerLine line = CallerLine::tcp();
  ASSERT_GE(line.programEnd(), 0);
  writeFile(node.path() / "DOOR32.SYS", dropFile({"2", std::to_string(line.number()), "38400", "Test BBS", "3",
                                                  "cy young", "", "20", "30", "1", "1"}));
  Child door = line.start({.arguments = {kDoorProgram, "--game=" + game.path().string(),
                                         "--dropfile=" + (node.path() / "DOOR32.SYS").string()}});
  Connection& screen = line.caller;
  screen.answerMoreWith(" ");
  ASSERT_TRUE(door.started());

  ASSERT_TRUE(screen.waitFor("(-*-)")) << screen.plain() << door.describe();
  ASSERT_TRUE(screen.type("x"));
  ASSERT_TRUE(screen.waitFor("Do you wish to take control of it? ")) << screen.plain();
  screen.hangUp();  // the caller hangs up

  // Loss of carrier is an orderly end: exit code 0, within a second.
  EXPECT_TRUE(door.endWithin(1000).exitedWith(0)) << door.describe();
  EXPECT_EQ(gameFiles(game.path()), before);
  EXPECT_EQ(nationRuledBy(game.path(), "Cy Young #1"), 0);
}

}  // namespace
}  // namespace realm::e2e
