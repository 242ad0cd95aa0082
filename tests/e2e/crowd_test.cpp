#include <gtest/gtest.h>

#include <memory>

#include "piped_door.hpp"
#include "support/fixture.hpp"
#include "world/game_state.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

using e2e::DoorEnd;
using e2e::PipedDoor;

constexpr const char* kBusyLine = "Another caller is playing Realmholds right now; please try again later.\r\n";

// Reads until the title's key pause shows (true) or the door's output ends
// (false).
bool showsTitle(PipedDoor& door) {
  while (door.readSome(10000))
    if (door.plain().find("(-*-)") != std::string::npos) return true;
  return false;
}

TEST(Crowd, FiftyDoorsAtOnceOnOneGameOnePlaysAndSavesTheOthersSayBusyAndEnd) {
  testing::TempDir scratch;
  const std::filesystem::path game = scratch.path() / "game";
  std::filesystem::create_directory(game);
  ASSERT_TRUE(e2e::warmUp(game, scratch.path() / "warm-up.err"));

  constexpr int kDoors = 50;
  std::vector<std::unique_ptr<PipedDoor>> doors;
  for (int i = 0; i < kDoors; ++i) {
    doors.push_back(std::make_unique<PipedDoor>(game, scratch.path() / ("door" + std::to_string(i) + ".err")));
    ASSERT_TRUE(doors.back()->started());
  }

  std::vector<int> players;
  for (int i = 0; i < kDoors; ++i) {
    if (showsTitle(*doors[i])) {
      players.push_back(i);
      continue;
    }
    SCOPED_TRACE("door " + std::to_string(i));
    const DoorEnd end = doors[i]->waitEnd(5000);
    EXPECT_TRUE(end.ended && !end.signalled) << doors[i]->plain();
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(doors[i]->output(), kBusyLine);
  }
  ASSERT_EQ(players.size(), 1u);

  // The one who got in raises the tax rate and quits.
  PipedDoor& player = *doors[players[0]];
  const e2e::VisitStep visit[] = {
      {"(-*-)", "x"}, {"W,?] ", "S"}, {"T,V,?] ", "T"}, {"Enter new rate: ", "35\r"},
      {"T,V,?] ", "Q"}, {"W,?] ", "Q"}, {"sure? ", "Y"},
  };
  for (const auto& step : visit) {
    ASSERT_TRUE(player.waitFor(step.prompt)) << player.plain();
    ASSERT_TRUE(player.type(step.keys));
  }
  const DoorEnd end = player.waitEnd(10000);
  ASSERT_TRUE(end.ended && !end.signalled) << player.plain();
  EXPECT_EQ(end.code, 0);

  GameState state;
  state.directory = game;
  loadWorld(state);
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
