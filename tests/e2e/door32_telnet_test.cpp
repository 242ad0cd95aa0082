// A BBS hands a telnet caller's TCP connection to the door, as Synchronet
// and Mystic do with their socket doors: the connection stays open in the
// door under its own number, named on line 2 of a DOOR32.SYS of comm type
// 2. The caller is Debian's telnet client, on a pseudo-terminal of its own.

#include "game_directory.hpp"
#include "support/fixture.hpp"

namespace realm::e2e {
namespace {

using testing::Child;
using testing::Descriptor;
using testing::Listener;

TEST(Door32Telnet, ATelnetCallerOnTheBbsSocketPlaysAVisitInColour) {
  testing::TempDir game;
  testing::TempDir node;
  makeGame(game.path(), 40);

  Listener bbs;
  ASSERT_TRUE(bbs.listening());
  CallerLine terminal = CallerLine::pty(PtyUse::wholeTerminal);
  Child telnet = terminal.start({.arguments = {"telnet", "127.0.0.1", std::to_string(bbs.port())}});
  ASSERT_TRUE(telnet.started());
  Descriptor connection(bbs.accept());
  ASSERT_GE(connection.get(), 0);
  writeFile(node.path() / "door32.sys", door32For(connection.get()));
  // As a BBS starts a socket door: the connection under its own number.
  Child door({.arguments = {kDoorProgram, "--game=" + game.path().string(),
                            "--dropfile=" + (node.path() / "door32.sys").string()},
              .descriptors = {{connection.get(), connection.get()}}});
  connection.reset();  // the door has it now; its end ends the call
  ASSERT_TRUE(door.started());

  Connection& screen = terminal.caller;
  screen.answerMoreWith(" ");
  ASSERT_TRUE(screen.waitFor("(-*-)")) << screen.plain();
  ASSERT_TRUE(screen.type("x"));
  ASSERT_TRUE(screen.waitFor("Do you wish to take control of it? ")) << screen.plain();
  ASSERT_TRUE(screen.type("y"));
  ASSERT_TRUE(screen.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ")) << screen.plain();
  // This year's paper from January: Enter in the telnet client is CR NUL
  // on the wire, one key for the door. Every "<More>" of the long paper is
  // answered with W; a stray NUL would answer one itself, and the spare W
  // would then reach the department menu and show the world status.
  ASSERT_TRUE(screen.type("P"));
  ASSERT_TRUE(screen.waitFor("[T]his year's paper or [L]ast year's? ")) << screen.plain();
  ASSERT_TRUE(screen.type("T"));
  ASSERT_TRUE(screen.waitFor("Starting month [")) << screen.plain();
  ASSERT_TRUE(screen.type("\r"));
  screen.answerMoreWith("W");
  ASSERT_TRUE(screen.waitFor("Item 40 of the news.")) << screen.plain();
  ASSERT_TRUE(screen.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ")) << screen.plain();
  screen.answerMoreWith(" ");
  EXPECT_GE(screen.moreAnswered(), 1);
  ASSERT_TRUE(screen.type("Q"));
  ASSERT_TRUE(screen.waitFor("Are you sure? ")) << screen.plain();
  ASSERT_TRUE(screen.type("Y"));
  ASSERT_TRUE(screen.waitFor("* * * Saving * * *")) << screen.plain();
  EXPECT_TRUE(door.endWithin(kStepMs).exitedWith(0)) << door.describe();
  // The door's end closes the connection, and the client says so.
  EXPECT_TRUE(screen.waitFor("Connection closed by foreign host.")) << screen.plain();

  EXPECT_EQ(screen.plain().find("World status as of"), std::string::npos) << screen.plain();
  // ANSI colours reach the caller's terminal (the menu prompt is red).
  EXPECT_NE(screen.bytes().find("\x1b[00;31mDepartment ["), std::string::npos);
  // No telnet command reaches the caller's screen as text.
  EXPECT_EQ(screen.bytes().find('\xff'), std::string::npos);
  // The socket is the caller's line: nothing on standard output.
  EXPECT_EQ(door.output(), "");
  EXPECT_EQ(door.errors(), "");

  // The nation follows the BBS's login name, not its real name (a one-word
  // name is joined to its empty last name by a blank, as every name is).
  const int ruled = nationRuledBy(game.path(), "Annie  #1");
  ASSERT_NE(ruled, 0);
  GameState saved;
  saved.directory = game.path();
  loadWorld(saved);
  // The paper was read: its month is remembered.
  EXPECT_EQ(saved.nation(ruled).lastNewsMonth(), saved.world.month());
}

TEST(Door32Telnet, ASecondCallerIsToldOnItsSocketThatTheGameIsBusy) {
  testing::TempDir game;
  testing::TempDir node;
  testing::TempDir scratch;
  makeGame(game.path(), 0);
  // The first caller is in the game.
  CallerLine first = CallerLine::tcp();
  ASSERT_GE(first.programEnd(), 0);
  writeFile(node.path() / "DOOR32.SYS", door32For(first.number()));
  Child firstDoor = first.start({.arguments = {kDoorProgram, "--game=" + game.path().string(),
                                               "--dropfile=" + (node.path() / "DOOR32.SYS").string()}});
  Connection& firstCaller = first.caller;
  firstCaller.answerMoreWith(" ");
  ASSERT_TRUE(firstCaller.waitFor("(-*-)")) << firstCaller.plain() << firstDoor.describe();
  const std::map<std::string, std::string> before = gameFiles(game.path());

  // The second is told so on its own connection, and the door ends.
  CallerLine second = CallerLine::tcp();
  ASSERT_GE(second.programEnd(), 0);
  writeFile(scratch.path() / "door32.sys", door32For(second.number()));
  Child secondDoor = second.start({.arguments = {kDoorProgram, "--game=" + game.path().string(),
                                                 "--dropfile=" + (scratch.path() / "door32.sys").string()}});
  Connection& secondCaller = second.caller;
  secondCaller.answerMoreWith(" ");
  // The line stays until the caller has read it and pressed a key.
  ASSERT_TRUE(secondCaller.waitFor("please try again later.")) << secondCaller.plain() << secondDoor.describe();
  ASSERT_TRUE(secondCaller.type("x"));
  EXPECT_TRUE(secondDoor.endWithin(kStepMs).exitedWith(0)) << secondDoor.describe();
  EXPECT_TRUE(secondCaller.readToEnd());
  EXPECT_EQ(secondCaller.bytes(), "Another caller is playing Realmholds right now; please try again later.\r\n");
  EXPECT_EQ(secondDoor.output(), "");
  EXPECT_EQ(gameFiles(game.path()), before);
}

// One BBS writes comm type 0 for its socket doors on Linux and still names
// the caller's socket on line 2: the socket is the caller's line. Two
// accounts that share a real name play two nations, each its own login's;
// a third visit with --identity=real plays the real name's.
TEST(Door32Telnet, MendedCommTypeZeroWithTheCallersSocketPlaysOnItAndTheLoginNameNamesTheRuler) {
  testing::TempDir game;
  testing::TempDir node;
  makeGame(game.path(), 0);
  struct Visit {
    const char* login;
    const char* identity;
  };
  for (const Visit& visit : {Visit{"annie", "--identity=login"}, Visit{"ann2", "--identity=login"},
                             Visit{"ann3", "--identity=real"}, Visit{"ann4", "--identity=login"}}) {
    const char* login = visit.login;
    SCOPED_TRACE(login);
    CallerLine line = CallerLine::tcp();
    ASSERT_GE(line.programEnd(), 0);
    writeFile(node.path() / "door32.sys", dropFile({"0", std::to_string(line.number()), "38400", "Test BBS 1.0", "7",
                                                    "ann lee", login, "50", "60", "1", "2"}));
    Child door = line.start({.arguments = {kDoorProgram, "--game=" + game.path().string(), visit.identity,
                                           "--dropfile=" + (node.path() / "door32.sys").string()}});
    Connection& screen = line.caller;
    screen.answerMoreWith(" ");
    ASSERT_TRUE(screen.waitFor("(-*-)")) << screen.plain() << door.describe();
    ASSERT_TRUE(screen.type("x"));
    ASSERT_TRUE(screen.waitFor("Do you wish to take control of it? ")) << screen.plain();
    ASSERT_TRUE(screen.type("y"));
    ASSERT_TRUE(screen.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ")) << screen.plain();
    ASSERT_TRUE(screen.type("QY"));
    EXPECT_TRUE(door.endWithin(kStepMs).exitedWith(0)) << door.describe();
    EXPECT_EQ(door.output(), "");
  }
  const int first = nationRuledBy(game.path(), "Annie  #1");
  const int second = nationRuledBy(game.path(), "Ann2  #1");
  EXPECT_NE(first, 0);
  EXPECT_NE(second, 0);
  EXPECT_NE(first, second);
  // Only the sysop's --identity=real follows the real name.
  const int third = nationRuledBy(game.path(), "Ann Lee #1");
  EXPECT_NE(third, 0);
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
  // A login that rules nothing while its real name rules a nation (a game
  // begun under the real-name rule) is told to the sysop, in the visit log
  // too, and never given that nation.
  const int fourth = nationRuledBy(game.path(), "Ann4  #1");
  EXPECT_NE(fourth, 0);
  EXPECT_NE(fourth, third);
  const std::string log = fileText(game.path() / "REALMHLD.LOG");
  const std::string note = "; The caller's real name, Ann Lee #1, rules nation " + std::to_string(third) + " ";
  const std::size_t lastLine = log.rfind('\n', log.size() - 2) + 1;
  EXPECT_NE(log.find(note, lastLine), std::string::npos) << log;
  EXPECT_GT(log.find("real name"), lastLine) << log;  // the last visit's line alone
  EXPECT_TRUE(log.ends_with("needs --identity=real.  0 min\n")) << log;
}

// A door started on a line that is already closed says so on standard
// error, so the BBS's log tells why the caller saw nothing.
TEST(Door32Telnet, ALineClosedFromTheStartIsSaidOnStandardError) {
  testing::TempDir game;
  testing::TempDir node;
  makeGame(game.path(), 0);
  CallerLine line = CallerLine::tcp();
  ASSERT_GE(line.programEnd(), 0);
  line.caller.hangUp();  // gone before the door starts
  writeFile(node.path() / "door32.sys", door32For(line.number()));
  Child door = line.start({.arguments = {kDoorProgram, "--game=" + game.path().string(),
                                         "--dropfile=" + (node.path() / "door32.sys").string()}});
  EXPECT_TRUE(door.endWithin(kStepMs).exitedWith(0)) << door.describe();
  EXPECT_NE(door.errors().find("the caller's line was already closed"), std::string::npos) << door.errors();
}

}  // namespace
}  // namespace realm::e2e
