// A socket door started on a terminal: the BBS names the caller's TCP
// connection in a DOOR32.SYS of comm type 2 while the door's standard input
// and output are a terminal of the sysop's (here a pseudo-terminal the test
// holds). That terminal shows the local screen and takes the hot keys; the
// caller on the socket sees only what a caller sees.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "game_directory.hpp"
#include "support/fixture.hpp"

namespace realm::e2e {
namespace {

using testing::Child;
using testing::Descriptor;
using testing::Listener;

TEST(Door32SysopTerminal, TheTerminalBesideTheSocketShowsTheScreenAndTakesTheHotKeys) {
  testing::TempDir game;
  testing::TempDir node;
  testing::TempDir scratch;
  makeGame(game.path(), 0);
  // The sysop's shell: leaves a mark and ends.
  const std::filesystem::path shell = scratch.path() / "shell";
  const std::filesystem::path mark = scratch.path() / "shell-ran";
  writeFile(shell, "#!/bin/sh\necho ran > " + mark.string() + "\n");
  ASSERT_EQ(chmod(shell.c_str(), 0755), 0);

  // The sysop's terminal: the door's standard input and output, not its
  // controlling terminal.
  const int sysopSide = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(sysopSide, 0);
  Connection sysop(sysopSide, sysopSide);
  sysop.answerMoreWith(" ");
  ASSERT_EQ(grantpt(sysopSide), 0);
  ASSERT_EQ(unlockpt(sysopSide), 0);
  Descriptor terminal(open(ptsname(sysopSide), O_RDWR | O_NOCTTY | O_CLOEXEC));
  ASSERT_GE(terminal.get(), 0);

  Listener bbs;
  ASSERT_TRUE(bbs.listening());
  const int callerSide = testing::connectTo(bbs.port());
  ASSERT_GE(callerSide, 0);
  Connection caller(callerSide, callerSide);
  caller.answerMoreWith(" ");
  Descriptor connection(bbs.accept());
  ASSERT_GE(connection.get(), 0);
  writeFile(node.path() / "DOOR32.SYS", door32For(connection.get()));
  // The caller's connection stays under its own number, as a BBS leaves it.
  Child door({.arguments = {kDoorProgram, "--game=" + game.path().string(),
                            "--dropfile=" + (node.path() / "DOOR32.SYS").string()},
              .environment = {"COMSPEC=" + shell.string()},
              .descriptors = {{0, terminal.get()}, {1, terminal.get()}, {connection.get(), connection.get()}}});
  terminal.reset();
  connection.reset();
  ASSERT_TRUE(door.started());

  // The title on both sides: the sysop's terminal mirrors the local screen.
  ASSERT_TRUE(caller.waitFor("(-*-)")) << caller.plain() << door.errors() << sysop.plain();
  ASSERT_TRUE(sysop.waitFor("founding")) << sysop.plain();
  // Alt-H (ESC h from a terminal) at the sysop's keyboard: the help panel
  // there, the stand-by line to the caller.
  ASSERT_TRUE(sysop.type("\x1bh"));
  ASSERT_TRUE(sysop.waitFor("Hostlink")) << sysop.plain();
  ASSERT_TRUE(caller.waitFor("Sysop using system, please stand-by....")) << caller.plain();
  ASSERT_TRUE(sysop.type("x"));  // any key ends the panel
  // Alt-D: the shell runs from this keyboard, and the door goes on after it.
  ASSERT_TRUE(sysop.type("\x1b" "d"));
  ASSERT_TRUE(caller.waitFor("Sysop using system, please stand-by....")) << caller.plain();
  // Drawn whole again after the shell (which the door waits for): the
  // screen cleared and the title on it. The title's lines also show again
  // before the shell, as the panel goes and the stand-by line scrolls.
  ASSERT_TRUE(sysop.waitUntil([](const std::string& bytes) {
    const std::size_t panel = bytes.find("Hostlink");
    const std::size_t cleared = panel == std::string::npos ? std::string::npos : bytes.find("\x1b[2J", panel);
    return cleared != std::string::npos && bytes.find("founding", cleared) != std::string::npos;
  })) << sysop.plain();
  EXPECT_EQ(fileText(mark), "ran\n");

  ASSERT_TRUE(caller.type("x"));
  ASSERT_TRUE(caller.waitFor("Do you wish to take control of it? ")) << caller.plain();
  caller.hangUp();
  EXPECT_TRUE(door.endWithin(kStepMs).exitedWith(0)) << door.describe();
  // The sysop's panels never reach the caller.
  EXPECT_EQ(caller.plain().find("Hostlink"), std::string::npos);
  EXPECT_EQ(door.errors(), "");
}

}  // namespace
}  // namespace realm::e2e
