#include <gtest/gtest.h>

#include "game_directory.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

using e2e::CallerLine;
using e2e::Connection;

// A caller with `minutes` left, handed over by the BBS on a socket pair;
// the configuration shows the status line, so the time is kept.
struct TimedVisit {
  testing::TempDir game;
  CallerLine line = CallerLine::socketPair(3);
  testing::Child door;  // after the line: killed before the line closes

  explicit TimedVisit(int minutes) {
    e2e::prepareGame(game.path());
    e2e::writeFile(game.path() / "DORINFO1.DEF",
                   "Night Owl\r\nSam\r\nSysop\r\nCOM1\r\n19200 BAUD,N,8,1\r\n \r\nmary\r\njones\r\nSpringfield\r\n2\r\n30\r\n" +
                       std::to_string(minutes) + "\r\n");
    door = line.start({.arguments = {e2e::kDoorProgram, "--line=fd:3", "1"}, .directory = game.path()});
  }
};

TEST(TimeLimit, FewerThanTwoMinutesEndTheVisitAtTheFirstKeyWait) {
  TimedVisit visit(1);
  ASSERT_TRUE(visit.door.started());
  const auto before = e2e::gameFiles(visit.game.path());
  Connection& caller = visit.line.caller;
  ASSERT_TRUE(caller.waitFor("(*** Time limit exceeded ***)")) << caller.plain() << "\n" << visit.door.describe();
  EXPECT_EQ(visit.door.endWithin(10000).status(), 0) << visit.door.describe();
  caller.readToEnd();  // what is left once the door has gone
  // The title's prompt is the last thing shown before the two closing lines.
  const std::string ending = "(-*-)\x1b[00;37m(*** Time limit exceeded ***)\r\n\r\n";
  ASSERT_GE(caller.bytes().size(), ending.size());
  EXPECT_EQ(caller.bytes().substr(caller.bytes().size() - ending.size()), ending);
  EXPECT_EQ(e2e::gameFiles(visit.game.path()), before);
  EXPECT_EQ(visit.door.output(), "");
}

TEST(TimeLimit, TwoMinutesLeftLetTheCallerPlayOn) {
  TimedVisit visit(2);
  ASSERT_TRUE(visit.door.started());
  Connection& caller = visit.line.caller;
  ASSERT_TRUE(caller.waitFor("(-*-)")) << caller.plain() << "\n" << visit.door.describe();
  caller.type("x");
  ASSERT_TRUE(caller.waitFor("Do you wish to take control of it? ")) << caller.plain();
  EXPECT_EQ(caller.plain().find("Time limit"), std::string::npos);
  caller.hangUp();
  EXPECT_EQ(visit.door.endWithin(10000).status(), 0) << visit.door.describe();
}

}  // namespace
}  // namespace realm
