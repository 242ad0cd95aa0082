#include <sys/socket.h>

#include <gtest/gtest.h>

#include "piped_door.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

// A caller on a socket types a flood of "?" (each one a whole menu list in
// answer) and stops reading: the door's output fills the socket and waits.
// Once the door waited in write() for as long as the caller liked, holding
// the game; now output that nobody takes for the inactivity limit (here two
// seconds) gives the caller up as gone.
TEST(StalledCaller, MendedACallerWhoStopsReadingCannotHoldTheDoor) {
  testing::TempDir game;
  testing::TempDir scratch;
  e2e::prepareGame(game.path());
  e2e::PipedDoor door(game.path(), scratch.path() / "errors", {e2e::kDoorProgram, "--idle=2", "1"},
                      e2e::CallerLink::socket);
  ASSERT_TRUE(e2e::reachDepartmentMenu(door)) << door.plain();
  // The flood goes out without waiting for the door; what the socket will
  // not take is not sent.
  const std::string flood(20000, '?');
  std::size_t sent = 0;
  for (int tries = 0; tries < 1000 && sent < flood.size(); ++tries) {
    const ssize_t n = send(door.outputDescriptor(), flood.data() + sent, flood.size() - sent, MSG_DONTWAIT);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  ASSERT_GT(sent, 1000u);
  const e2e::DoorEnd end = door.waitEndUnread(30000);
  EXPECT_TRUE(end.ended) << "the door still waits for a caller who reads nothing";
  EXPECT_FALSE(end.signalled);
  EXPECT_EQ(end.code, 0);
}

}  // namespace
}  // namespace realm
