#include <sys/socket.h>

#include <gtest/gtest.h>

#include "support/fixture.hpp"
#include "visit_steps.hpp"

namespace realm {
namespace {

// A caller on a socket types a flood of "?" (each one a whole menu list in
// answer) and stops reading: the door's output fills the socket and waits.
// Once the door waited in write() for as long as the caller liked, holding
// the game; now output that nobody takes for the inactivity limit (here two
// seconds) gives the caller up as gone.
TEST(StalledCaller, ACallerWhoStopsReadingCannotHoldTheDoor) {
  testing::TempDir game;
  e2e::prepareGame(game.path());
  e2e::DoorVisit visit = e2e::startDoor(game.path(), {e2e::kDoorProgram, "--line=fd:3", "--idle=2", "1"},
                                        e2e::CallerLine::socketPair(3));
  ASSERT_TRUE(e2e::reachDepartmentMenu(visit.caller())) << visit.describe();
  // The flood goes out without waiting for the door (Connection::type
  // would wait until the socket took every key); what the socket will not
  // take is not sent.
  const std::string flood(20000, '?');
  std::size_t sent = 0;
  for (int tries = 0; tries < 1000 && sent < flood.size(); ++tries) {
    const ssize_t n = send(visit.caller().descriptor(), flood.data() + sent, flood.size() - sent,
                           MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  ASSERT_GT(sent, 1000u);
  const e2e::ChildEnd end = visit.door().endWithin(30000);
  EXPECT_TRUE(end.ended) << "the door still waits for a caller who reads nothing";
  EXPECT_EQ(end.signal, 0) << visit.describe();
  EXPECT_EQ(end.code, 0) << visit.describe();
}

}  // namespace
}  // namespace realm
