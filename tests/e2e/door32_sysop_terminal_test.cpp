// A socket door started on a terminal: the BBS names the caller's TCP
// connection in a DOOR32.SYS while the door's standard input and output are
// a terminal. Only when the sysop's own door command says the terminal is
// the sysop's (--console=terminal) does it show the local screen and take
// the hot keys; otherwise it may be the BBS's pseudo-terminal, relayed to
// the caller, and the door writes nothing to it and reads no key from it.
// Either way the caller on the socket sees only what a caller sees.

#include <sys/stat.h>
#include <termios.h>

#include <functional>
#include <string>
#include <vector>

#include "game_directory.hpp"
#include "support/fixture.hpp"

namespace realm::e2e {
namespace {

using testing::Child;

// How the BBS names the caller's line: a drop file of this name and text
// (given the connection's number), and "--line=fd:N" when the file has no
// place for it.
struct LineNaming {
  const char* dropFile;
  std::function<std::string(int connection)> text;
  bool lineOption = false;
};

// The door on a caller's TCP connection beside a terminal the test holds
// (standard input and output, not the controlling terminal), with a shell
// that leaves a mark.
struct SocketBesideTerminal {
  testing::TempDir game;
  testing::TempDir node;
  testing::TempDir scratch;
  std::filesystem::path mark = scratch.path() / "shell-ran";
  Connection terminalSide;
  Connection caller;
  Child door;

  SocketBesideTerminal(const LineNaming& naming, const std::vector<std::string>& options) {
    makeGame(game.path(), 0);
    const std::filesystem::path shell = scratch.path() / "shell";
    writeFile(shell, "#!/bin/sh\necho ran > " + mark.string() + "\n");
    if (chmod(shell.c_str(), 0755) != 0) return;

    CallerLine terminal = CallerLine::pty(PtyUse::standardIoOnly);
    // No echo of its own: what shows on it is what the door wrote.
    termios mode{};
    if (tcgetattr(terminal.programEnd(), &mode) != 0) return;
    cfmakeraw(&mode);
    if (tcsetattr(terminal.programEnd(), TCSANOW, &mode) != 0) return;
    // The caller's connection stays under its own number, as a BBS leaves it.
    CallerLine line = CallerLine::tcp();
    if (line.programEnd() < 0) return;
    writeFile(node.path() / naming.dropFile, naming.text(line.number()));
    ChildSetup setup{.arguments = {kDoorProgram, "--game=" + game.path().string(),
                                   "--dropfile=" + (node.path() / naming.dropFile).string()},
                     .environment = {"COMSPEC=" + shell.string()}};
    if (naming.lineOption) setup.arguments.push_back("--line=fd:" + std::to_string(line.number()));
    setup.arguments.insert(setup.arguments.end(), options.begin(), options.end());
    terminal.handTo(setup);
    line.handTo(setup);
    door = Child(setup);
    terminal.handedOver();
    line.handedOver();
    terminalSide = std::move(terminal.caller);
    terminalSide.answerMoreWith(" ");
    caller = std::move(line.caller);
    caller.answerMoreWith(" ");
  }
};

TEST(Door32SysopTerminal, TheTerminalNamedAsTheSysopsShowsTheScreenAndTakesTheHotKeys) {
  SocketBesideTerminal run({"DOOR32.SYS", [](int fd) { return door32For(fd); }}, {"--console=terminal"});
  ASSERT_TRUE(run.door.started());
  Connection& sysop = run.terminalSide;
  Connection& caller = run.caller;
  Child& door = run.door;
  const std::filesystem::path& mark = run.mark;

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

// The terminal beside the line is the sysop's only when asked for, since a
// BBS's pseudo-terminal would give its caller the status line and the shell.
// (Beside a DOOR32.SYS of comm type 0 the terminal is the caller's line
// itself: bbs_own_socket_test.)
TEST(Door32SysopTerminal, ATerminalNotNamedAsTheSysopsGetsNothingAndItsAltDRunsNoShell) {
  struct Row {
    const char* what;
    LineNaming naming;
  };
  const Row kRows[] = {
      {"DOOR32.SYS, comm type 2", {"DOOR32.SYS", [](int fd) { return door32For(fd); }}},
      {"DOOR.SYS and --line=",
       {"DOOR.SYS",
        [](int) {
          return dropFile({"COM1:", "38400", "8", "1", "", "", "", "", "", "bo dee", "", "", "", "", "20", "", "",
                           "", "45", "GR"});
        },
        true}},
      {"DORINFO1.DEF and --line=",
       {"DORINFO1.DEF",
        [](int) {
          return std::string("Night Owl\r\nSam\r\nSysop\r\nCOM1\r\n19200 BAUD,N,8,1\r\n \r\nmary\r\njones\r\n"
                             "Springfield\r\n2\r\n30\r\n60\r\n");
        },
        true}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    SocketBesideTerminal run(row.naming, {});
    ASSERT_TRUE(run.door.started());
    ASSERT_TRUE(run.caller.waitFor("(-*-)")) << run.caller.plain() << run.door.describe();
    // Alt-D and Alt-H typed at the terminal, then the caller plays on.
    ASSERT_TRUE(run.terminalSide.type("\x1b" "d" "\x1bh"));
    ASSERT_TRUE(run.caller.type("x"));
    ASSERT_TRUE(run.caller.waitFor("Do you wish to take control of it? ")) << run.caller.plain();
    ASSERT_TRUE(run.caller.type("Y"));
    ASSERT_TRUE(run.caller.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ")) << run.caller.plain();
    // Nothing was written to the terminal: no local screen, no status line.
    run.terminalSide.readSome(100);
    EXPECT_EQ(run.terminalSide.bytes(), "");
    EXPECT_FALSE(std::filesystem::exists(run.mark));
    EXPECT_EQ(run.caller.plain().find("Sysop using system"), std::string::npos);
    run.caller.hangUp();
    EXPECT_TRUE(run.door.endWithin(kStepMs).exitedWith(0)) << run.door.describe();
  }
}

}  // namespace
}  // namespace realm::e2e
