// Callers who send bytes but no keys the game takes, or keys while the game
// cannot show them anything: neither is a caller at play, and the
// inactivity limit lets both go.

#include <poll.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <string>

#include "support/fixture.hpp"
#include "visit_steps.hpp"

namespace realm {
namespace {

constexpr long long kFloodBoundMs = 90'000;
constexpr int kEndMs = 30'000;

// Sends `bytes` over and over, whenever the caller's socket takes them,
// until the door ends or `kFloodBoundMs` have passed (a bound only: a door
// that runs to it has failed). With `reading` the door's output is read as
// it comes; without, it is left where it is. True when the door ended.
bool floodUntilTheDoorEnds(e2e::DoorVisit& visit, const std::string& bytes, bool reading) {
  const int socket = visit.caller().descriptor();
  const long long start = testing::monotonicMs();
  for (;;) {
    const long long left = kFloodBoundMs - (testing::monotonicMs() - start);
    if (left <= 0) return false;
    pollfd watched[2] = {{socket, static_cast<short>(POLLOUT | (reading ? POLLIN : 0)), 0},
                         {visit.door().endDescriptor(), POLLIN, 0}};
    if (poll(watched, 2, static_cast<int>(left)) < 0) continue;
    if (watched[1].revents != 0) return true;
    if (reading && (watched[0].revents & POLLIN) != 0 && !visit.caller().readSome(0)) return true;
    if ((watched[0].revents & POLLOUT) != 0 &&
        send(socket, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL) < 0 && errno != EAGAIN)
      return true;  // the door has closed its end
    if ((watched[0].revents & (POLLERR | POLLHUP)) != 0) return true;
  }
}

std::string visitLog(const testing::TempDir& game) { return e2e::fileText(game.path() / "REALMHLD.LOG"); }

// A terminal's reports (a cursor position, its attributes) come without the
// caller touching a key; a terminal that sends them on its own kept a
// caller who had walked away playing for as long as it sent them.
TEST(InactiveCaller, TerminalReportsAloneAreNoActivity) {
  testing::TempDir game;
  e2e::prepareGame(game.path());
  e2e::DoorVisit visit = e2e::startDoor(game.path(), {e2e::kDoorProgram, "--line=fd:3", "--idle=3", "1"},
                                        e2e::CallerLine::socketPair(3));
  ASSERT_TRUE(e2e::reachDepartmentMenu(visit.caller())) << visit.describe();
  EXPECT_TRUE(floodUntilTheDoorEnds(visit, "\x1b[24;80R\x1b[?1;2c", true)) << visit.describe();
  const e2e::ChildEnd end = visit.end(kEndMs);
  EXPECT_TRUE(end.exitedWith(0)) << visit.describe();
  EXPECT_NE(visit.caller().plain().find("(*** Inactivity limit exceeded ***)"), std::string::npos)
      << visit.describe();
  EXPECT_NE(visitLog(game).find("  idle limit, saved at the menu  "), std::string::npos) << visitLog(game);
}

// A caller on TCP types "?" after "?" (each a whole menu list in answer)
// and reads nothing. The door's output piles up in the connection while it
// goes on reading keys; those keys held the visit for minutes past the
// limit. Keys that come while the caller has not taken what was shown are
// no activity.
TEST(InactiveCaller, KeysTypedAheadOfOutputNeverReadAreNoActivity) {
  testing::TempDir game;
  e2e::prepareGame(game.path());
  e2e::DoorVisit visit = e2e::startDoor(game.path(), {e2e::kDoorProgram, "--line=fd:3", "--idle=3", "1"},
                                        e2e::CallerLine::tcp(3));
  ASSERT_TRUE(e2e::reachDepartmentMenu(visit.caller())) << visit.describe();
  EXPECT_TRUE(floodUntilTheDoorEnds(visit, std::string(4096, '?'), false)) << visit.describe();
  EXPECT_TRUE(visit.door().endWithin(kEndMs).exitedWith(0)) << visit.describe();
  // At the menu, or at a "<More>" of the list, wherever the limit fell.
  EXPECT_NE(visitLog(game).find("  idle limit"), std::string::npos) << visitLog(game);
}

}  // namespace
}  // namespace realm
