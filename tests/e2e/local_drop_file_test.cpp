#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/fixture.hpp"
#include "visit_steps.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

using e2e::CallerLine;
using e2e::ChildEnd;
using e2e::Connection;
using e2e::DoorVisit;
using e2e::PtyUse;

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
  CallerLine line = CallerLine::pty(PtyUse::standardIo);
  ASSERT_FALSE(line.deviceName().empty());
  testing::Child door = line.start({.arguments = {e2e::kDoorProgram, "1"},
                                    .directory = game.path(),
                                    .environment = {"COMSPEC=" + markingShell(scratch.path()).string()}});
  Connection& caller = line.caller;
  ASSERT_TRUE(door.started());

  ASSERT_TRUE(caller.waitFor("(-*-)")) << caller.plain() << "\n" << door.describe();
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
  EXPECT_EQ(door.endWithin(10000).status(), 0) << door.describe();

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
  e2e::prepareGame(game.path());
  e2e::writeFile(game.path() / "DORINFO1.DEF", kLocalDorinfo);
  DoorVisit visit = e2e::startDoor(game.path());
  ASSERT_TRUE(visit.started());
  Connection& caller = visit.caller();
  ASSERT_TRUE(e2e::reachDepartmentMenu(caller)) << visit.describe();
  caller.type("Q");
  ASSERT_TRUE(caller.waitFor("sure? ")) << visit.describe();
  caller.type("Y");
  const ChildEnd end = visit.end(10000);
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(end.code, 0);
}

}  // namespace
}  // namespace realm
