#include <gtest/gtest.h>

#include <cstdlib>

#include "door_process.hpp"
#include "support/fixture.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

// A BBS that starts the door for a caller at its own console writes a drop
// file saying the caller is local (COM0) and leaves the door on that
// terminal: the door plays there, at the sysop's keyboard and screen.
TEST(LocalDropFile, TheSysopAtTheTerminalPlaysTheVisit) {
  testing::TempDir game;
  testing::TempDir scratch;
  e2e::prepareGame(game.path());
  e2e::writeFile(game.path() / "DORINFO1.DEF",
                 "Night Owl\r\nSam\r\nSysop\r\nCOM0\r\n0 BAUD,N,8,1\r\n \r\nsam\r\nsysop\r\nHere\r\n2\r\n255\r\n60\r\n");
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(slave, 0);
  e2e::DoorProcess door(game.path(), {e2e::kDoorProgram, "1"}, slave, 0, "", scratch.path() / "errors");
  close(slave);
  e2e::CallerEnd sysop(master);
  ASSERT_TRUE(door.started());
  // The sysop's terminal shows the local screen by changed cells only, so
  // a blank that was blank before is skipped: wait for single words.

  ASSERT_TRUE(sysop.waitFor("(-*-)")) << sysop.plain();
  sysop.type("x");
  ASSERT_TRUE(sysop.waitFor("control")) << sysop.plain();
  sysop.type("Y");
  ASSERT_TRUE(sysop.waitFor("[A,D,E,H,I,M,N,P,Q,S,W,?]")) << sysop.plain();
  sysop.type("Q");
  ASSERT_TRUE(sysop.waitFor("sure?")) << sysop.plain();
  sysop.type("Y");
  EXPECT_EQ(door.waitForExit(10000), 0);

  GameState saved;
  saved.directory = game.path();
  loadWorld(saved, nullptr);
  EXPECT_EQ(saved.nation(1).leaderName(), "Sam Sysop #1");
}

}  // namespace
}  // namespace realm
