// The day's first caller, who has messages waiting, reads them before the
// daily maintenance clears the screen.

#include <gtest/gtest.h>

#include "support/fixture.hpp"
#include "visit_steps.hpp"
#include "world/side_stores.hpp"

namespace realm {
namespace {

TEST(FirstCallerMessages, MendedBothWaitingMessagesStayUntilTheCallersKey) {
  testing::TempDir game;
  e2e::prepareGame(game.path());  // a new game: the day's month has not run
  GameState state;
  state.directory = game.path();
  sendMessage(state, "Peace between us?", 2, 1);  // for the first leaderless nation, the one offered
  sendMessage(state, "Trade grain?", 3, 1);
  testing::commitHeldWrites(state);

  e2e::DoorVisit visit = e2e::startDoor(game.path());
  e2e::Connection& caller = visit.caller();
  ASSERT_TRUE(caller.waitFor("(-*-)")) << visit.describe();
  ASSERT_TRUE(caller.type("x"));
  ASSERT_TRUE(caller.waitFor("Do you wish to take control of it? ")) << visit.describe();
  ASSERT_TRUE(caller.type("Y"));
  ASSERT_TRUE(caller.waitFor("Peace between us?")) << visit.describe();
  ASSERT_TRUE(caller.waitFor("Trade grain?")) << visit.describe();
  ASSERT_TRUE(caller.waitFor("(-*-)")) << visit.describe();
  // The door waits for the key: nothing of the maintenance has come yet.
  EXPECT_EQ(caller.plain().find("Running Daily Maintenance"), std::string::npos);
  ASSERT_TRUE(caller.type("k"));
  ASSERT_TRUE(caller.waitFor("Running Daily Maintenance")) << visit.describe();
  ASSERT_TRUE(caller.waitFor("W,?] ")) << visit.describe();
  ASSERT_TRUE(caller.type("QY"));
  EXPECT_TRUE(visit.end(10000).exitedWith(0)) << visit.describe();
}

}  // namespace
}  // namespace realm
