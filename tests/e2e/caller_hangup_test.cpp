// A caller who closes the connection in the middle of a visit: the door,
// waiting for a key on the caller's socket, sees the connection end and
// stops at once, with nothing saved.

#include "bbs_peers.hpp"
#include "support/fixture.hpp"

namespace realm::e2e {
namespace {

TEST(CallerHangup, ClosingTheConnectionMidVisitEndsTheDoorWithinASecondWorldUnchanged) {
  testing::TempDir game;
  testing::TempDir node;
  testing::TempDir scratch;
  makeGame(game.path(), 0);
  const std::map<std::string, std::string> before = gameFiles(game.path());

  Listener bbs;
  ASSERT_TRUE(bbs.listening());
  const int caller = connectTo(bbs.port());
  ASSERT_GE(caller, 0);
  Peer screen(caller, caller);
  const int connection = bbs.accept();
  ASSERT_GE(connection, 0);
  writeFile(node.path() / "DOOR32.SYS",
            dropFile({"2", std::to_string(connection), "38400", "Test BBS", "3", "cy young", "", "20", "30", "1", "1"}));
  Child door = startSocketDoor({kDoorProgram, "--game=" + game.path().string(),
                                "--dropfile=" + (node.path() / "DOOR32.SYS").string()},
                               connection, scratch.path() / "stdout", scratch.path() / "stderr");
  close(connection);
  ASSERT_TRUE(door.started());

  ASSERT_TRUE(screen.waitFor("(-*-)")) << screen.plain();
  screen.type("x");
  ASSERT_TRUE(screen.waitFor("Do you wish to take control of it? ")) << screen.plain();
  screen.closeAll();  // the caller hangs up

  // Loss of carrier is an orderly end: exit code 0, within a second.
  EXPECT_EQ(door.exitWithin(1000), 0);
  EXPECT_EQ(gameFiles(game.path()), before);
  EXPECT_EQ(nationRuledBy(game.path(), "Cy Young #1"), 0);
}

}  // namespace
}  // namespace realm::e2e
