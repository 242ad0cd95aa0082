// The door as a telnet server's login program: socat starts it on a new
// pseudo-terminal (its standard input and output), with a DOOR.SYS naming
// the caller, and relays the terminal to the test.

#include "game_directory.hpp"
#include "support/fixture.hpp"

namespace realm::e2e {
namespace {

using testing::Child;

TEST(SocatPty, TheDoorOnAPseudoTerminalPlaysAVisit) {
  testing::TempDir game;
  testing::TempDir node;
  makeGame(game.path(), 40);
  // DOOR.SYS: port, speed, node, name on line 10, security 15, minutes 19, graphics 20.
  writeFile(node.path() / "DOOR.SYS",
            dropFile({"COM1:", "38400", "8", "1", "", "", "", "", "", "bo dee", "", "", "", "", "20", "", "", "",
                      "45", "GR"}));
  const std::string doorCommand = kDoorProgram + " --game=" + game.path().string() +
                                  " --dropfile=" + (node.path() / "DOOR.SYS").string();

  // socat's standard input and output are the test's pipes.
  CallerLine line = CallerLine::pipes();
  Child socat = line.start({.arguments = {"socat", "-", "EXEC:" + doorCommand + ",pty,setsid,ctty,raw,echo=0"}});
  ASSERT_TRUE(socat.started());
  Connection& screen = line.caller;
  screen.answerMoreWith(" ");

  ASSERT_TRUE(screen.waitFor("(-*-)")) << screen.plain();
  ASSERT_TRUE(screen.type("x"));
  ASSERT_TRUE(screen.waitFor("Do you wish to take control of it? ")) << screen.plain();
  ASSERT_TRUE(screen.type("Y"));
  ASSERT_TRUE(screen.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ")) << screen.plain();
  // Enter as CR LF is one key: the LF must not answer the paper's first
  // "<More>" (then one W would be spare and show the world status).
  ASSERT_TRUE(screen.type("P"));
  ASSERT_TRUE(screen.waitFor("[T]his year's paper or [L]ast year's? ")) << screen.plain();
  ASSERT_TRUE(screen.type("T"));
  ASSERT_TRUE(screen.waitFor("Starting month [")) << screen.plain();
  ASSERT_TRUE(screen.type("\r\n"));
  screen.answerMoreWith("W");
  ASSERT_TRUE(screen.waitFor("Item 40 of the news.")) << screen.plain();
  ASSERT_TRUE(screen.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ")) << screen.plain();
  screen.answerMoreWith(" ");
  EXPECT_GE(screen.moreAnswered(), 1);
  ASSERT_TRUE(screen.type("Q"));
  ASSERT_TRUE(screen.waitFor("Are you sure? ")) << screen.plain();
  ASSERT_TRUE(screen.type("Y"));
  ASSERT_TRUE(screen.waitFor("* * * Saving * * *")) << screen.plain();
  EXPECT_TRUE(screen.readToEnd());
  EXPECT_TRUE(socat.endWithin(kStepMs).exitedWith(0)) << socat.describe();

  EXPECT_EQ(screen.plain().find("World status as of"), std::string::npos) << screen.plain();
  EXPECT_NE(screen.bytes().find("\x1b[00;31mDepartment ["), std::string::npos);
  // The door kit's own messages stay on the local side.
  for (const char* local : {"Realmholds door kit", "Com port information", "Fossil"})
    EXPECT_EQ(screen.plain().find(local), std::string::npos) << local;
  EXPECT_EQ(socat.errors(), "");
  EXPECT_NE(nationRuledBy(game.path(), "Bo Dee #1"), 0);
}

TEST(SocatPty, WithUtf8TheCallerGetsCodePage437AsUtf8) {
  testing::TempDir game;
  testing::TempDir node;
  makeGame(game.path(), 0);
  // A colour help file the sysop drew with the PC's box characters.
  writeFile(game.path() / "HELPBC", "\xc9\xcd\xcd\xbb\r\n\xba Hi \xba\r\n\xc8\xcd\xcd\xbc\r\n");
  writeFile(node.path() / "door.sys",
            dropFile({"COM1:", "38400", "8", "1", "", "", "", "", "", "ed fox", "", "", "", "", "20", "", "", "",
                      "45", "GR"}));
  const std::string doorCommand = kDoorProgram + " --utf8 --game=" + game.path().string() +
                                  " --dropfile=" + (node.path() / "door.sys").string();
  CallerLine line = CallerLine::pipes();
  Child socat = line.start({.arguments = {"socat", "-", "EXEC:" + doorCommand + ",pty,setsid,ctty,raw,echo=0"}});
  ASSERT_TRUE(socat.started());
  Connection& screen = line.caller;
  screen.answerMoreWith(" ");

  ASSERT_TRUE(screen.waitFor("(-*-)")) << screen.plain();
  ASSERT_TRUE(screen.type("x"));
  ASSERT_TRUE(screen.waitFor("Do you wish to take control of it? ")) << screen.plain();
  ASSERT_TRUE(screen.type("Y"));
  ASSERT_TRUE(screen.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ")) << screen.plain();
  ASSERT_TRUE(screen.type("H"));
  ASSERT_TRUE(screen.waitFor("\u2551 Hi \u2551")) << screen.plain();
  ASSERT_TRUE(screen.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ")) << screen.plain();
  ASSERT_TRUE(screen.type("Q"));
  ASSERT_TRUE(screen.waitFor("Are you sure? ")) << screen.plain();
  ASSERT_TRUE(screen.type("Y"));
  EXPECT_TRUE(screen.readToEnd());
  EXPECT_TRUE(socat.endWithin(kStepMs).exitedWith(0)) << socat.describe();
  EXPECT_NE(screen.bytes().find("\u2554\u2550\u2550\u2557\r\n\u2551 Hi \u2551\r\n\u255a\u2550\u2550\u255d\r\n"),
            std::string::npos);
  // Nothing above 127 reaches the caller untranslated: the text is valid UTF-8.
  for (unsigned char c : {0xc9, 0xcd, 0xbb, 0xba, 0xc8, 0xbc})
    EXPECT_EQ(screen.bytes().find(std::string(1, static_cast<char>(c)) + " Hi"), std::string::npos);
}

}  // namespace
}  // namespace realm::e2e
