// Callers who would keep the one-at-a-time game from everyone else: one who
// types far ahead and hangs up, one who floods keys and never reads.

#include <poll.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include "support/fixture.hpp"
#include "visit_steps.hpp"

namespace realm {
namespace {

// The end of the door's input pipe is the caller gone, keys still in the
// pipe or not (20 ms each: a pipe holds twenty minutes of them).
TEST(CallerGone, TwentyThousandKeysOnAPipeAndAHangUpEndTheDoorWithinASecond) {
  testing::TempDir game;
  e2e::prepareGame(game.path());
  e2e::DoorVisit visit = e2e::startDoor(game.path());
  ASSERT_TRUE(e2e::reachDepartmentMenu(visit.caller())) << visit.describe();
  ASSERT_TRUE(visit.caller().type(std::string(20000, '?')));
  visit.caller().hangUp();
  EXPECT_TRUE(visit.door().endWithin(1000).exitedWith(0)) << visit.describe();
  const std::string log = e2e::fileText(game.path() / "REALMHLD.LOG");
  EXPECT_NE(log.find("  carrier lost, saved at the menu  "), std::string::npos) << log;
}

// Mended: with the status line off the time limit never came, so a caller
// allowed two minutes who kept the line busy held the game for as long as
// the connection lasted (the idle limit cannot help: keys keep coming).
TEST(CallerGone, MendedAFlooderWhoNeverReadsIsLetGoAtTheTimeLimitWithTheStatusLineOff) {
  testing::TempDir game;
  e2e::prepareGame(game.path());
  std::string config = e2e::fileText(game.path() / "Config.dor");
  const std::size_t statusLine = config.find("\r\nYES\r\n7\r\n");  // line 6, then line 7
  ASSERT_NE(statusLine, std::string::npos);
  config.replace(statusLine, 7, "\r\nNO\r\n");
  e2e::writeFile(game.path() / "Config.dor", config);
  std::string dorinfo = e2e::fileText(game.path() / "DORINFO1.DEF");
  ASSERT_TRUE(dorinfo.ends_with("\r\n60\r\n"));
  dorinfo.replace(dorinfo.size() - 4, 2, "2");  // two minutes
  e2e::writeFile(game.path() / "DORINFO1.DEF", dorinfo);

  e2e::DoorVisit visit = e2e::startDoor(game.path(), {e2e::kDoorProgram, "--line=fd:3", "1"},
                                        e2e::CallerLine::socketPair(3));
  ASSERT_TRUE(e2e::reachDepartmentMenu(visit.caller())) << visit.describe();
  // "?" after "?", each a whole menu list in answer, never read: sent
  // without waiting for the door whenever the socket takes them.
  const std::string flood(4096, '?');
  const long long start = testing::monotonicMs();
  while (visit.door().running() && testing::monotonicMs() - start < 130'000) {
    pollfd room{visit.caller().descriptor(), POLLOUT, 0};
    if (poll(&room, 1, 100) == 1 && (room.revents & POLLOUT))
      send(visit.caller().descriptor(), flood.data(), flood.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  }
  const e2e::ChildEnd end = visit.door().endWithin(0);
  EXPECT_TRUE(end.exitedWith(0)) << "still holding the game after 2 minutes 10 seconds\n" << visit.describe();
}

}  // namespace
}  // namespace realm
