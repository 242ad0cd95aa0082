/*
 * Starts fifty doors on one game directory before reading from any, then sorts them by output: a
 * door either reaches the title or must end with the busy line and code 0. The single door at the
 * title is then played through a tax change and a quit, and the game is loaded from disk to see
 * that its save holds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/fixture.hpp"
#include "visit_steps.hpp"
#include "world/game_state.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

using e2e::ChildEnd;
using e2e::Connection;
using e2e::DoorVisit;

constexpr const char* kBusyLine = "Another caller is playing Realmholds right now; please try again later.\r\n";

// Reads until the title's key pause shows (true) or the door's output ends
// (false).
bool showsTitle(Connection& caller) {
  while (caller.readSome(10000))
    if (caller.plain().find("(-*-)") != std::string::npos) return true;
  return false;
}

TEST(Crowd, FiftyDoorsAtOnceOnOneGameOnePlaysAndSavesTheOthersSayBusyAndEnd) {
  testing::TempDir scratch;
  const std::filesystem::path game = scratch.path() / "game";
  std::filesystem::create_directory(game);
  ASSERT_TRUE(e2e::warmUp(game));

  constexpr int kDoors = 50;
  std::vector<DoorVisit> doors;
  // Room for all fifty up front means push_back never moves a visit whose door is already running.
  doors.reserve(kDoors);
  for (int i = 0; i < kDoors; ++i) {
    doors.push_back(e2e::startDoor(game));
    ASSERT_TRUE(doors.back().started());
  }

  // No key is typed in this loop, so the door that got in stays at its title pause while the
  // others are read.
  std::vector<int> players;
  for (int i = 0; i < kDoors; ++i) {
    if (showsTitle(doors[i].caller())) {
      players.push_back(i);
      continue;
    }
    SCOPED_TRACE("door " + std::to_string(i));
    const ChildEnd end = doors[i].end(5000);
    EXPECT_TRUE(end.ended && end.exited) << doors[i].describe();
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(doors[i].caller().bytes(), kBusyLine);
  }
  ASSERT_EQ(players.size(), 1u);

  // The one who got in raises the tax rate and quits.
  DoorVisit& visit = doors[players[0]];
  Connection& player = visit.caller();
  // No nation is offered here: the warm-up's caller already rules one, so the menu follows the
  // title.
  const e2e::VisitStep steps[] = {
      {"(-*-)", "x"}, {"W,?] ", "S"}, {"T,V,?] ", "T"}, {"Enter new rate: ", "35\r"},
      {"T,V,?] ", "Q"}, {"W,?] ", "Q"}, {"sure? ", "Y"},
  };
  for (const auto& step : steps) {
    ASSERT_TRUE(player.waitFor(step.prompt)) << visit.describe();
    ASSERT_TRUE(player.type(step.keys));
  }
  const ChildEnd end = visit.end(10000);
  ASSERT_TRUE(end.ended && end.exited) << visit.describe();
  EXPECT_EQ(end.code, 0);

  GameState state;
  state.directory = game;
  loadWorld(state);
  // Counting over all nations also catches a caller admitted twice.
  int ruled = 0;
  for (int n = 1; n <= kNations; ++n)
    if (state.nation(n).leaderName() == "Mary Jones #1") {
      ++ruled;
      EXPECT_EQ(state.nation(n).taxRate(), 35.0);
    }
  EXPECT_EQ(ruled, 1);
}

}  // namespace
}  // namespace realm
