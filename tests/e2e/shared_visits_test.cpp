/*
 * Plays several door processes against one game directory and checks that their visits, the
 * sysop's program and the bulletin run respect one another. A test first turns shared play on,
 * then starts a door per node and steers it by waiting for a prompt before typing the next key.
 * Node numbers tie the parts together: they choose the drop file, and they show up in the
 * who-is-playing list and in refusals. Rulers are looked up by name in the game directory, so a
 * nation can be compared during a visit and after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/visit_lock.hpp"
#include "support/fixture.hpp"
#include "shared_game.hpp"

// Shared play: callers on several nodes in one world at once.

namespace realm {
namespace {

using e2e::Connection;
using e2e::DoorVisit;
using e2e::fileText;

using e2e::prepareSharedGame;
using e2e::runAdmin;
using e2e::startNode;
using e2e::writeDorinfo;

// Works only from the department menu, where Q is the quit command. The chain stops at the first
// step that fails, so false can mean a missing prompt, a key that could not be sent, or a door
// that did not exit with 0 within 10 seconds.
bool quit(DoorVisit& visit) {
  Connection& caller = visit.caller();
  return caller.type("Q") && caller.waitFor("sure? ") && caller.type("Y") && visit.end(10000).exitedWith(0);
}

TEST(SharedVisits, TwoCallersPlayAtOnceAndEachSeesTheOther) {
  testing::TempDir game;
  ASSERT_TRUE(prepareSharedGame(game.path()));
  DoorVisit mary = startNode(game.path(), 1);
  ASSERT_TRUE(e2e::reachDepartmentMenu(mary.caller())) << mary.describe();
  DoorVisit bob = startNode(game.path(), 2);
  ASSERT_TRUE(e2e::reachDepartmentMenu(bob.caller())) << bob.describe();
  // Looked up while both doors still run, so each nation must already be on record before its
  // ruler leaves. The same numbers are expected again after both have quit.
  const int maryNation = e2e::nationRuledBy(game.path(), "Mary Jones #1");
  const int bobNation = e2e::nationRuledBy(game.path(), "Bob Smith #1");
  EXPECT_NE(maryNation, 0);
  EXPECT_NE(bobNation, 0);
  EXPECT_NE(maryNation, bobNation);

  ASSERT_TRUE(bob.caller().type("W")) << bob.describe();
  ASSERT_TRUE(bob.caller().waitFor("Also playing now:")) << bob.describe();
  ASSERT_TRUE(bob.caller().waitFor("(node 1)")) << bob.describe();
  ASSERT_TRUE(bob.caller().waitFor("See nation list? ")) << bob.describe();
  // The nation list question has to be answered to get back to the menu; otherwise the Q typed by
  // quit would land on this question.
  ASSERT_TRUE(bob.caller().type("N")) << bob.describe();
  ASSERT_TRUE(bob.caller().waitFor("W,?] ")) << bob.describe();

  // Mary leaves while Bob is still at his menu, so his later save must not undo hers.
  EXPECT_TRUE(quit(mary)) << mary.describe();
  EXPECT_TRUE(quit(bob)) << bob.describe();
  EXPECT_EQ(e2e::nationRuledBy(game.path(), "Mary Jones #1"), maryNation);
  EXPECT_EQ(e2e::nationRuledBy(game.path(), "Bob Smith #1"), bobNation);
}

TEST(SharedVisits, TheSameRulerOnASecondNodeIsRefusedAndTheFirstPlaysOn) {
  testing::TempDir game;
  ASSERT_TRUE(prepareSharedGame(game.path()));
  // Replaces the Bob Smith drop file that prepareSharedGame wrote for node 2. It has to happen
  // before the second door starts, since that door is to find Mary there.
  writeDorinfo(game.path(), 2, "mary", "jones");
  DoorVisit first = startNode(game.path(), 1);
  ASSERT_TRUE(e2e::reachDepartmentMenu(first.caller())) << first.describe();
  DoorVisit second = startNode(game.path(), 2);
  ASSERT_TRUE(second.caller().waitFor("(-*-)")) << second.describe();
  // The title waits for a key; the refusal is expected only after it.
  ASSERT_TRUE(second.caller().type("x"));
  ASSERT_TRUE(second.caller().waitFor("You are already playing on node 1.")) << second.describe();
  EXPECT_TRUE(second.end(10000).exitedWith(0)) << second.describe();

  // The refused door has exited by now, so the first caller's list must not count it as a player.
  ASSERT_TRUE(first.caller().type("W")) << first.describe();
  ASSERT_TRUE(first.caller().waitFor("Nobody else is playing just now.")) << first.describe();
  ASSERT_TRUE(first.caller().type("N"));
  ASSERT_TRUE(first.caller().waitFor("W,?] ")) << first.describe();
  EXPECT_TRUE(quit(first)) << first.describe();
  EXPECT_NE(fileText(game.path() / "REALMHLD.LOG").find("refused: nation played on another node"), std::string::npos);
}

TEST(SharedVisits, TheSettingChangesOnlyWhileNoVisitCouldBreakItsRules) {
  testing::TempDir game;
  e2e::prepareGame(game.path());
  {
    // A visit that holds the game whole.
    auto lock = VisitLock::tryAcquire(game.path());
    // The lock lives until the end of this block. While it is held, switching shared play on gives
    // status 4; the same command after the block must give 0.
    ASSERT_TRUE(lock.has_value());
    const testing::ProgramRun on = runAdmin(game.path(), {"shared", "on"});
    EXPECT_EQ(on.status, 4) << testing::describe(on);
  }
  ASSERT_EQ(runAdmin(game.path(), {"shared", "on"}).status, 0);
  DoorVisit mary = startNode(game.path(), 1);
  ASSERT_TRUE(e2e::reachDepartmentMenu(mary.caller())) << mary.describe();
  const testing::ProgramRun status = runAdmin(game.path(), {"shared", "status"});
  EXPECT_EQ(status.status, 0);
  // The searched text runs across the line break, so the row for node 1 must directly follow the
  // count of one visit.
  EXPECT_NE(status.output.find("Shared play is on; 1 visit being played now.\n  node 1: nation "), std::string::npos)
      << status.output;
  const testing::ProgramRun check =
      testing::runProgram({e2e::kDoorProgram, "--check", "--game=" + game.path().string(), "1"});
  EXPECT_NE(check.output.find("on: callers on several nodes play at once; 1 playing now"), std::string::npos)
      << check.output;
  // Mary's visit is still open, so the setting must stay on. The same command succeeds once she
  // has quit.
  const testing::ProgramRun off = runAdmin(game.path(), {"shared", "off"});
  EXPECT_EQ(off.status, 4) << testing::describe(off);
  EXPECT_NE(off.output.find("Shared play stays on: 1 visit is being played"), std::string::npos) << off.output;
  EXPECT_TRUE(quit(mary)) << mary.describe();
  EXPECT_EQ(runAdmin(game.path(), {"shared", "off"}).status, 0);
  EXPECT_FALSE(std::filesystem::exists(game.path() / "REALMHLD.GEN"));
}

TEST(SharedVisits, TheAdminAndTheBulletinsRunBetweenTheCommandsOfAVisitAndLeaveItsNationAlone) {
  testing::TempDir game;
  testing::TempDir bulletins;
  ASSERT_TRUE(prepareSharedGame(game.path()));
  DoorVisit mary = startNode(game.path(), 1);
  ASSERT_TRUE(e2e::reachDepartmentMenu(mary.caller())) << mary.describe();
  const int nation = e2e::nationRuledBy(game.path(), "Mary Jones #1");
  ASSERT_NE(nation, 0);

  const testing::ProgramRun rulers = runAdmin(game.path(), {"rulers"});
  EXPECT_EQ(rulers.status, 0) << testing::describe(rulers);
  EXPECT_NE(rulers.output.find("Mary Jones #1"), std::string::npos) << rulers.output;
  // Freeing a nation is refused while its ruler plays, although listing the rulers just before is
  // allowed.
  const testing::ProgramRun freed = runAdmin(game.path(), {"free", std::to_string(nation)});
  EXPECT_EQ(freed.status, 4) << testing::describe(freed);
  EXPECT_NE(freed.output.find("is being played now (node 1); nothing was changed"), std::string::npos) << freed.output;
  const testing::ProgramRun written = testing::runProgram(
      {e2e::kDoorProgram, "--game=" + game.path().string(), "--bulletins=" + bulletins.path().string()});
  EXPECT_EQ(written.status, 0) << testing::describe(written);
  EXPECT_TRUE(std::filesystem::exists(bulletins.path() / "REALMST.TXT"));

  EXPECT_TRUE(quit(mary)) << mary.describe();
  EXPECT_EQ(e2e::nationRuledBy(game.path(), "Mary Jones #1"), nation);
}

// A door server's caller: a DOOR32.SYS of comm type 2 for the TCP
// connection, the login tagged with the caller's own board, as a door
// server's RLogin logins come.
struct DoorServerCaller {
  // Declared before the door, so it is destroyed after it and the connection outlives the process
  // using it. It also has to exist before the constructor body, which writes its number into the
  // drop file.
  e2e::CallerLine line = e2e::CallerLine::tcp();
  testing::Child door;

  DoorServerCaller(const std::filesystem::path& game, const std::filesystem::path& nodeDir, int node,
                   const std::string& login) {
    std::filesystem::create_directories(nodeDir);
    // The name row is "bob" for every caller, so only the login in the row after it tells two
    // callers apart.
    e2e::writeFile(nodeDir / "door32.sys", e2e::dropFile({"2", std::to_string(line.number()), "38400", "Door Server",
                                                          "7", "bob", login, "50", "60", "1", std::to_string(node)}));
    door = line.start({.arguments = {e2e::kDoorProgram, "--game=" + game.string(),
                                     "--dropfile=" + (nodeDir / "door32.sys").string()}});
  }
};

TEST(SharedVisits, ADoorServersTaggedLoginsKeepTwoBoardsCallersApart) {
  testing::TempDir game;
  testing::TempDir nodes;
  e2e::makeGame(game.path(), 0);
  ASSERT_EQ(runAdmin(game.path(), {"shared", "on"}).status, 0);
  DoorServerCaller first(game.path(), nodes.path() / "1", 1, "[AAA]bob");
  ASSERT_TRUE(e2e::reachDepartmentMenu(first.line.caller)) << first.line.caller.plain() << first.door.describe();
  DoorServerCaller other(game.path(), nodes.path() / "2", 2, "[BBB]bob");
  ASSERT_TRUE(e2e::reachDepartmentMenu(other.line.caller)) << other.line.caller.plain() << other.door.describe();
  // The same board's caller again, on a third node: the same ruler.
  DoorServerCaller again(game.path(), nodes.path() / "3", 3, "[AAA]bob");
  ASSERT_TRUE(again.line.caller.waitFor("(-*-)")) << again.door.describe();
  ASSERT_TRUE(again.line.caller.type("x"));
  ASSERT_TRUE(again.line.caller.waitFor("You are already playing on node 1.")) << again.line.caller.plain();

  // A one-word login is the first name, with an empty last name.
  const int aaa = e2e::nationRuledBy(game.path(), "[aaa]bob  #1");
  // The login "[BBB]bob" is looked up with its tag in lower case. The two spaces before #1 are the
  // ones on either side of the empty last name.
  const int bbb = e2e::nationRuledBy(game.path(), "[bbb]bob  #1");
  EXPECT_NE(aaa, 0);
  EXPECT_NE(bbb, 0);
  EXPECT_NE(aaa, bbb);
  // The third caller is left out because it was refused and never reached the menu where Q quits.
  for (DoorServerCaller* caller : {&first, &other}) {
    Connection& screen = caller->line.caller;
    ASSERT_TRUE(screen.type("Q") && screen.waitFor("sure? ") && screen.type("Y")) << screen.plain();
    EXPECT_TRUE(testing::endOfVisit(caller->door, screen, 10000).exitedWith(0)) << caller->door.describe();
  }
}

}  // namespace
}  // namespace realm
