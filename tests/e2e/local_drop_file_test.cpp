#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "door_process.hpp"
#include "piped_door.hpp"
#include "support/fixture.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

// A DORINFO file of a caller the BBS calls local: port COM0, speed 0.
const char* kLocalDorinfo =
    "Night Owl\r\nSam\r\nSysop\r\nCOM0\r\n0 BAUD,N,8,1\r\n \r\nsam\r\nsysop\r\nHere\r\n2\r\n255\r\n60\r\n";

// A shell that leaves a mark, so a test sees whether the door ran it.
std::filesystem::path markingShell(const std::filesystem::path& dir) {
  const std::filesystem::path shell = dir / "shell.sh";
  e2e::writeFile(shell, "#!/bin/sh\ntouch '" + (dir / "shell-ran").string() + "'\n");
  chmod(shell.c_str(), 0755);
  return shell;
}

// A BBS runs the door on the caller's terminal (a standard-I/O door in a
// pty, or a telnet server's terminal) with a drop file that calls the caller
// local. The terminal is still the caller's: ESC d, which a sysop's terminal
// reads as Alt-D, opens no shell; it is ESC and then D, the diplomacy key.
TEST(LocalDropFile, MendedTheCallersTerminalNeverBecomesTheSysopsKeyboard) {
  testing::TempDir game;
  testing::TempDir scratch;
  e2e::prepareGame(game.path());
  e2e::writeFile(game.path() / "DORINFO1.DEF", kLocalDorinfo);
  setenv("COMSPEC", markingShell(scratch.path()).c_str(), 1);
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(slave, 0);
  e2e::DoorProcess door(game.path(), {e2e::kDoorProgram, "1"}, slave, 0, "", scratch.path() / "errors");
  close(slave);
  e2e::CallerEnd caller(master);
  ASSERT_TRUE(door.started());

  ASSERT_TRUE(caller.waitFor("(-*-)")) << caller.plain();
  caller.type("x");
  ASSERT_TRUE(caller.waitFor("control")) << caller.plain();
  caller.type("Y");
  ASSERT_TRUE(caller.waitFor("[A,D,E,H,I,M,N,P,Q,S,W,?]")) << caller.plain();
  caller.type("\x1b" "d");
  ASSERT_TRUE(caller.waitFor("Diplomacy command [A,C,D,H,L,M,Q,S,V,?]")) << caller.plain();
  caller.type("Q");
  ASSERT_TRUE(caller.waitFor("[A,D,E,H,I,M,N,P,Q,S,W,?]")) << caller.plain();
  caller.type("Q");
  ASSERT_TRUE(caller.waitFor("sure?")) << caller.plain();
  caller.type("Y");
  EXPECT_EQ(door.waitForExit(10000), 0);
  unsetenv("COMSPEC");

  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "shell-ran"));
  EXPECT_EQ(caller.plain().find("Sysop using system"), std::string::npos);
  GameState saved;
  saved.directory = game.path();
  loadWorld(saved, nullptr);
  EXPECT_EQ(saved.nation(1).leaderName(), "Sam Sysop #1");
}

// On pipes the same drop file once sent the caller nothing at all.
TEST(LocalDropFile, MendedACallerOnPipesIsShownTheVisit) {
  testing::TempDir game;
  testing::TempDir scratch;
  e2e::prepareGame(game.path());
  e2e::writeFile(game.path() / "DORINFO1.DEF", kLocalDorinfo);
  e2e::PipedDoor door(game.path(), scratch.path() / "errors");
  ASSERT_TRUE(e2e::reachDepartmentMenu(door)) << door.plain();
  door.type("Q");
  ASSERT_TRUE(door.waitFor("sure? ")) << door.plain();
  door.type("Y");
  const e2e::DoorEnd end = door.waitEnd(10000);
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(end.code, 0);
}

}  // namespace
}  // namespace realm
