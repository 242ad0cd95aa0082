// A socket door started on a terminal: the BBS names the caller's TCP
// connection in a DOOR32.SYS of comm type 2 while the door's standard input
// and output are a terminal of the sysop's (here a pseudo-terminal the test
// holds). That terminal shows the local screen and takes the hot keys; the
// caller on the socket sees only what a caller sees.

#include <fcntl.h>
#include <sys/stat.h>

#include "bbs_peers.hpp"
#include "support/fixture.hpp"

namespace realm::e2e {
namespace {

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

  int sysopSide = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(sysopSide, 0);
  ASSERT_EQ(grantpt(sysopSide), 0);
  ASSERT_EQ(unlockpt(sysopSide), 0);
  const int terminal = open(ptsname(sysopSide), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(terminal, 0);

  Listener bbs;
  ASSERT_TRUE(bbs.listening());
  const int callerSide = connectTo(bbs.port());
  ASSERT_GE(callerSide, 0);
  const int connection = bbs.accept();
  ASSERT_GE(connection, 0);
  writeFile(node.path() / "DOOR32.SYS", door32For(connection));
  const std::string errors = (scratch.path() / "stderr").string();
  Child door({"env", "COMSPEC=" + shell.string(), kDoorProgram, "--game=" + game.path().string(),
              "--dropfile=" + (node.path() / "DOOR32.SYS").string()},
             [&] {
               dup2(terminal, 0);
               dup2(terminal, 1);
               int e = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
               dup2(e, 2);
             });
  close(terminal);
  close(connection);
  ASSERT_TRUE(door.started());
  Peer sysop(sysopSide, sysopSide);
  Peer caller(callerSide, callerSide);

  // The title on both sides: the sysop's terminal mirrors the local screen.
  ASSERT_TRUE(caller.waitFor("(-*-)")) << caller.plain() << fileText(errors) << sysop.plain();
  ASSERT_TRUE(sysop.waitFor("founding")) << sysop.plain();
  // Alt-H (ESC h from a terminal) at the sysop's keyboard: the help panel
  // there, the stand-by line to the caller.
  sysop.type("\x1bh");
  ASSERT_TRUE(sysop.waitFor("Hostlink")) << sysop.plain();
  ASSERT_TRUE(caller.waitFor("Sysop using system, please stand-by....")) << caller.plain();
  sysop.type("x");  // any key ends the panel
  // Alt-D: the shell runs from this keyboard, and the door goes on after it.
  sysop.type("\x1b" "d");
  ASSERT_TRUE(caller.waitFor("Sysop using system, please stand-by....")) << caller.plain();
  ASSERT_TRUE(sysop.waitFor("founding")) << sysop.plain();  // drawn whole again after the shell
  EXPECT_EQ(fileText(mark), "ran\n");

  caller.type("x");
  ASSERT_TRUE(caller.waitFor("Do you wish to take control of it? ")) << caller.plain();
  caller.closeAll();
  EXPECT_EQ(door.exitWithin(kStepMs), 0);
  // The sysop's panels never reach the caller.
  EXPECT_EQ(caller.plain().find("Hostlink"), std::string::npos);
  EXPECT_EQ(fileText(errors), "");
}

}  // namespace
}  // namespace realm::e2e
