// What a telnet caller's terminal receives when the door clears the screen:
// Debian's telnet client on a pseudo-terminal of its own, connected to a
// BBS-like host that hands the connection to the door in a DOOR32.SYS.

#include "game_directory.hpp"
#include "support/fixture.hpp"

namespace realm::e2e {
namespace {

using testing::Child;
using testing::Descriptor;
using testing::Listener;

// How often `piece` occurs in `text`.
int occurrences(const std::string& text, const std::string& piece) {
  int n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// Plays from the title into the department menu and out again; what the
// caller's terminal was sent, as the telnet client shows it.
std::string visitBytes(const char* emulation) {
  testing::TempDir game;
  testing::TempDir scratch;
  makeGame(game.path(), 0);
  Listener bbs;
  EXPECT_TRUE(bbs.listening());
  // The telnet client on a terminal of its own, as a caller runs it.
  CallerLine terminal = CallerLine::pty(PtyUse::wholeTerminal);
  Child telnet = terminal.start({.arguments = {"telnet", "127.0.0.1", std::to_string(bbs.port())}});
  EXPECT_TRUE(telnet.started());
  Descriptor connection(bbs.accept());
  EXPECT_GE(connection.get(), 0);
  if (connection.get() < 0) return {};
  writeFile(scratch.path() / "door32.sys", door32For(connection.get(), emulation));
  // As a BBS starts a socket door: the connection under its own number.
  Child door({.arguments = {kDoorProgram, "--game=" + game.path().string(),
                            "--dropfile=" + (scratch.path() / "door32.sys").string()},
              .descriptors = {{connection.get(), connection.get()}}});
  connection.reset();
  Connection& screen = terminal.caller;
  screen.answerMoreWith(" ");
  EXPECT_TRUE(screen.waitFor("(-*-)")) << screen.plain() << door.describe();
  EXPECT_TRUE(screen.type("x"));
  EXPECT_TRUE(screen.waitFor("Do you wish to take control of it? ")) << screen.plain();
  EXPECT_TRUE(screen.type("y"));
  EXPECT_TRUE(screen.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ")) << screen.plain();
  EXPECT_TRUE(screen.type("Q"));
  EXPECT_TRUE(screen.waitFor("Are you sure? ")) << screen.plain();
  EXPECT_TRUE(screen.type("Y"));
  EXPECT_TRUE(screen.waitFor("* * * Saving * * *")) << screen.plain();
  EXPECT_TRUE(door.endWithin(kStepMs).exitedWith(0)) << door.describe();
  EXPECT_TRUE(screen.waitFor("Connection closed by foreign host.")) << screen.plain();
  return screen.bytes();
}

TEST(ScreenClear, LinuxAnAnsiTelnetCallerGetsTheAnsiClearAfterEveryFormFeed) {
  const std::string bytes = visitBytes("1");
  // The title's clear, the one after it, the admission's and the menu's.
  EXPECT_GE(occurrences(bytes, "\f"), 3);
  EXPECT_EQ(occurrences(bytes, "\f"), occurrences(bytes, "\f\x1b[2J\x1b[H"));
  // "Standby, Loading" starts at the top left of a cleared screen.
  EXPECT_NE(bytes.find("\f\x1b[2J\x1b[H\x1b[00;32mStandby, Loading"), std::string::npos);
}

TEST(ScreenClear, APlainTextTelnetCallerGetsTheFormFeedAndNoEscapeAtAll) {
  const std::string bytes = visitBytes("0");
  EXPECT_GE(occurrences(bytes, "\f"), 3);
  EXPECT_NE(bytes.find("\fStandby, Loading"), std::string::npos);
  EXPECT_EQ(bytes.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace realm::e2e
