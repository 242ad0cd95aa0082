#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "support/fixture.hpp"
#include "visit_steps.hpp"
#include "world/game_state.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

using e2e::ChildEnd;
using e2e::DoorVisit;
using e2e::VisitStep;

// A returning ruler's way to each kind of prompt: the title's key pause,
// the menus, a yes/no question, a number, a line of text, a month.
constexpr VisitStep kVisit[] = {
    {"(-*-)", "x"},                  // 0 title
    {"W,?] ", "W"},                  // 1 department menu
    {"See nation list? ", "N"},      // 2 yes/no
    {"W,?] ", "S"},
    {"T,V,?] ", "T"},                // 4 domestic menu
    {"Enter new rate: ", "35\r"},    // 5 number
    {"T,V,?] ", "Q"},
    {"W,?] ", "D"},
    {"V,?] ", "C"},                  // 8 diplomacy menu
    {"Enter new name for ", "Avalon\r"},  // 9 a line of text
    {"Is this what you want? ", "N"},
    {"V,?] ", "Q"},
    {"W,?] ", "P"},
    {"ast year's? ", "T"},           // 13 paper choice
    {"month [JAN] ", ""},            // 14 month
};

// Keys of the game's menus and answers, and any byte at all, half and half.
std::string randomKeys(std::mt19937& draws, std::size_t count) {
  static const std::string kGameKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ?0123456789-. \r\r\r\x1b[\x08\x7f";
  std::string keys;
  std::uniform_int_distribution<int> coin(0, 1);
  std::uniform_int_distribution<int> anyByte(0, 255);
  std::uniform_int_distribution<std::size_t> gameKey(0, kGameKeys.size() - 1);
  for (std::size_t i = 0; i < count; ++i)
    keys += coin(draws) ? kGameKeys[gameKey(draws)] : static_cast<char>(anyByte(draws));
  return keys;
}

struct KeysResult {
  bool reachedPrompt = false;
  ChildEnd end;
  std::string said;
};

// Follows the visit to prompt `at`, types `keys` there and reads the door's
// output until it ends: the keys end the visit, or the inactivity limit
// does two seconds after the last of them (the line stays open, since its
// end would drop the keys still waiting).
KeysResult typeAtPrompt(const std::filesystem::path& dir, std::size_t at, const std::string& keys) {
  KeysResult result;
  DoorVisit visit = e2e::startDoor(dir, {e2e::kDoorProgram, "--idle=2", "1"});
  if (!visit.started()) return result;
  e2e::Connection& caller = visit.caller();
  std::size_t step = 0;
  for (; step < at; ++step)
    if (!caller.waitFor(kVisit[step].prompt) || !caller.type(kVisit[step].keys)) break;
  result.reachedPrompt = step == at && caller.waitFor(kVisit[at].prompt);
  caller.type(keys);
  result.end = visit.end(20000);
  result.said = visit.describe();
  return result;
}

TEST(RandomKeys, AtEveryPromptNeverCrashTheDoorNorSpoilTheWorld) {
  testing::TempDir scratch;
  const std::filesystem::path game = scratch.path() / "game";
  std::filesystem::create_directory(game);
  ASSERT_TRUE(e2e::warmUp(game));

  std::mt19937 draws(1122);
  std::vector<std::string> streams;
  std::vector<std::filesystem::path> dirs;
  for (std::size_t at = 0; at < std::size(kVisit); ++at) {
    // The door pauses 20 ms after every key, so a stream is kept short.
    streams.push_back(randomKeys(draws, 150));
    dirs.push_back(scratch.path() / ("prompt" + std::to_string(at)));
    std::filesystem::copy(game, dirs.back());
  }
  std::vector<KeysResult> results(streams.size());
  {
    std::vector<std::jthread> visits;
    for (std::size_t at = 0; at < streams.size(); ++at)
      visits.emplace_back([&, at] {
        results[at] = typeAtPrompt(dirs[at], at, streams[at]);
      });
  }

  for (std::size_t at = 0; at < results.size(); ++at) {
    SCOPED_TRACE("random keys at prompt " + std::to_string(at) + " \"" + kVisit[at].prompt + "\"");
    EXPECT_TRUE(results[at].reachedPrompt) << results[at].said;
    EXPECT_TRUE(results[at].end.ended) << "still running when the keys had long run out\n" << results[at].said;
    EXPECT_EQ(results[at].end.signal, 0) << "signal " << results[at].end.signal;
    EXPECT_EQ(results[at].end.code, 0) << results[at].said;
    // Whatever the keys did, the saved world loads.
    GameState state;
    state.directory = dirs[at];
    EXPECT_NO_THROW(loadWorld(state));
  }
}

}  // namespace
}  // namespace realm
