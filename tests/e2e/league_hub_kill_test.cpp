// The hub killed with SIGKILL at moments drawn from a fixed seed while it
// fans a month of packets out to four boards over binkd: after each kill a
// run of the hub to its end, the polls and the tosses leave every board
// with every other board's packets applied once, each letter read once, and
// nothing left in the hub's inbound or held busy in its outbound.

#include <csignal>

#include <gtest/gtest.h>

#include <random>

#include "league/league_state.hpp"
#include "league_boards.hpp"
#include "world/side_stores.hpp"

namespace realm {
namespace {

using e2e::LeagueBoards;

constexpr long long kRounds = 10;
constexpr long long kPerRound = 8;  // packets each member sends in a round

long long appliedFrom(LeagueBoards& boards, std::size_t at, std::size_t from) {
  const std::filesystem::path path = boards.node(at).game() / kLeagueStateFile;
  if (!std::filesystem::exists(path)) return 0;
  const league::LeagueState state = league::parseLeagueState(e2e::fileText(path), "LEAGUE.DAT");
  const std::string tag = e2e::kTags[from];
  return state.worlds.contains(tag) ? state.worlds.at(tag).sequence : 0;
}

// The letters board `at` holds from board `from`'s ruler.
int lettersFrom(LeagueBoards& boards, std::size_t at, std::size_t from) {
  GameState state;
  state.directory = boards.node(at).game();
  const std::string start = std::string("Avalon of ") + e2e::kBoards[from] + ": letter";
  int count = 0;
  for (const MessageRecord& message : readMessages(state))
    if (message.recipient() == 1 && message.text().starts_with(start)) ++count;
  return count;
}

std::size_t entriesIn(const std::filesystem::path& dir, const std::string& ending) {
  std::size_t count = 0;
  std::error_code ignored;
  for (auto it = std::filesystem::directory_iterator(dir, ignored); it != std::filesystem::directory_iterator(); ++it)
    count += it->path().filename().string().ends_with(ending);
  return count;
}

TEST(LeagueHubKill, AHubKilledAtAnyMomentOfItsFanOutLosesNothingDoublesNothingAndLeavesNothingStuck) {
  if (!testing::programFound("binkd")) GTEST_SKIP() << "binkd is not installed";
  LeagueBoards boards(4);
  std::mt19937 draws(20270104);
  for (long long round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Each member's packets, a letter each to the next member's world.
    for (std::size_t i = 1; i < boards.size(); ++i) {
      boards.fillOutbox(i, round * kPerRound + 1, (round + 1) * kPerRound, e2e::kTags[i % 3 + 1]);
      boards.leagueOk(i, {"send"});
      boards.poll(i);
    }
    ASSERT_EQ(entriesIn(boards.node(0).inbound(), ".rlp"), 3 * kPerRound);
    testing::Child hub({.arguments = {e2e::kLeagueProgram, "hub", "--busy-wait=0"}, .directory = boards.node(0).game()});
    hub.endWithin(static_cast<int>(draws() % 120));
    hub.signal(SIGKILL);
    hub.endWithin(testing::kStepMs);
    // Whatever the kill left, the next run forwards the rest.
    boards.leagueOk(0, {"hub", "--busy-wait=0"});
    EXPECT_EQ(entriesIn(boards.node(0).inbound(), ".rlp"), 0u);
    EXPECT_EQ(entriesIn(boards.node(0).outbound(), ".bsy"), 0u);
    for (std::size_t i = 1; i < boards.size(); ++i) boards.poll(i);
    for (std::size_t i = 0; i < boards.size(); ++i) boards.leagueOk(i, {"toss"});
    for (std::size_t at = 0; at < boards.size(); ++at) {
      for (std::size_t from = 1; from < boards.size(); ++from) {
        if (from == at) continue;
        EXPECT_EQ(appliedFrom(boards, at, from), (round + 1) * kPerRound) << e2e::kTags[at] << " from " << e2e::kTags[from];
      }
    }
    // Each member's letters reach the next member's world once each.
    for (std::size_t from = 1; from < boards.size(); ++from)
      EXPECT_EQ(lettersFrom(boards, from % 3 + 1, from), (round + 1) * kPerRound) << "from " << e2e::kTags[from];
  }
  // Every copy sent: none waits in the hub's outgoing folders.
  for (std::size_t i = 1; i < boards.size(); ++i)
    EXPECT_EQ(entriesIn(boards.node(0).spool() / "out" / e2e::kTags[i], ".rlp"), 0u) << e2e::kTags[i];
}

}  // namespace
}  // namespace realm
