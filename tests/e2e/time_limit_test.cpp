#include <sys/socket.h>

#include <gtest/gtest.h>

#include "door_process.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

using e2e::CallerEnd;
using e2e::DoorProcess;

// A caller with `minutes` left, handed over by the BBS on a socket pair;
// the configuration shows the status line, so the time is kept.
struct TimedVisit {
  testing::TempDir game;
  testing::TempDir scratch;
  std::unique_ptr<DoorProcess> door;
  std::unique_ptr<CallerEnd> caller;

  explicit TimedVisit(int minutes) {
    e2e::prepareGame(game.path());
    e2e::writeFile(game.path() / "DORINFO1.DEF",
                   "Night Owl\r\nSam\r\nSysop\r\nCOM1\r\n19200 BAUD,N,8,1\r\n \r\nmary\r\njones\r\nSpringfield\r\n2\r\n30\r\n" +
                       std::to_string(minutes) + "\r\n");
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
    door = std::make_unique<DoorProcess>(game.path(), std::vector<std::string>{e2e::kDoorProgram, "--line=fd:3", "1"},
                                         fds[0], 3, scratch.path() / "output", scratch.path() / "errors");
    close(fds[0]);
    caller = std::make_unique<CallerEnd>(fds[1]);
  }
};

TEST(TimeLimit, FewerThanTwoMinutesEndTheVisitAtTheFirstKeyWait) {
  TimedVisit visit(1);
  ASSERT_TRUE(visit.door && visit.door->started());
  const auto before = e2e::gameFiles(visit.game.path());
  CallerEnd& caller = *visit.caller;
  ASSERT_TRUE(caller.waitFor("(*** Time limit exceeded ***)")) << caller.plain();
  EXPECT_EQ(visit.door->waitForExit(10000), 0);
  caller.waitFor("the line closes first");
  // The title's prompt is the last thing shown before the two closing lines.
  const std::string ending = "(-*-)\x1b[00;37m(*** Time limit exceeded ***)\r\n\r\n";
  ASSERT_GE(caller.output().size(), ending.size());
  EXPECT_EQ(caller.output().substr(caller.output().size() - ending.size()), ending);
  EXPECT_EQ(e2e::gameFiles(visit.game.path()), before);
  EXPECT_EQ(e2e::fileText(visit.scratch.path() / "output"), "");
}

TEST(TimeLimit, TwoMinutesLeftLetTheCallerPlayOn) {
  TimedVisit visit(2);
  ASSERT_TRUE(visit.door && visit.door->started());
  CallerEnd& caller = *visit.caller;
  ASSERT_TRUE(caller.waitFor("(-*-)")) << caller.plain();
  caller.type("x");
  ASSERT_TRUE(caller.waitFor("Do you wish to take control of it? ")) << caller.plain();
  EXPECT_EQ(caller.plain().find("Time limit"), std::string::npos);
  caller.hangUp();
  EXPECT_EQ(visit.door->waitForExit(10000), 0);
}

}  // namespace
}  // namespace realm
