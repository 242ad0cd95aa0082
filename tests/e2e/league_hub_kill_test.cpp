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

// `rounds` rounds of `perRound` packets from each member, the hub killed
// in each at a moment drawn from `seed` within its first `windowMs` ms.
void killTheHubAtSeededMoments(long long rounds, long long perRound, unsigned seed, unsigned windowMs) {
  LeagueBoards boards(4);
  std::mt19937 draws(seed);
  for (long long round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Each member's packets, a letter each to the next member's world.
    for (std::size_t i = 1; i < boards.size(); ++i) {
      boards.fillOutbox(i, round * perRound + 1, (round + 1) * perRound, e2e::kTags[i % 3 + 1]);
      boards.leagueOk(i, {"send"});
      boards.poll(i);
    }
    ASSERT_EQ(entriesIn(boards.node(0).inbound(), ".rlp"), static_cast<std::size_t>(3 * perRound));
    testing::Child hub({.arguments = {e2e::kLeagueProgram, "hub", "--busy-wait=0"}, .directory = boards.node(0).game()});
    hub.endWithin(static_cast<int>(draws() % windowMs));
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
        EXPECT_EQ(appliedFrom(boards, at, from), (round + 1) * perRound) << e2e::kTags[at] << " from " << e2e::kTags[from];
      }
    }
    // Each member's letters reach the next member's world once each.
    for (std::size_t from = 1; from < boards.size(); ++from)
      EXPECT_EQ(lettersFrom(boards, from % 3 + 1, from), (round + 1) * perRound) << "from " << e2e::kTags[from];
  }
  // Every copy sent: none waits in the hub's outgoing folders, and no
  // bundle a kill left unnamed stays there; nothing is left in the
  // members' inbounds.
  for (std::size_t i = 1; i < boards.size(); ++i) {
    EXPECT_EQ(entriesIn(boards.node(0).spool() / "out" / e2e::kTags[i], ".rlp"), 0u) << e2e::kTags[i];
    EXPECT_EQ(entriesIn(boards.node(0).spool() / "out" / e2e::kTags[i], ".rlb"), 0u) << e2e::kTags[i];
    EXPECT_TRUE(std::filesystem::is_empty(boards.node(i).inbound())) << e2e::kTags[i];
  }
}

TEST(LeagueHubKill, AHubKilledAtAnyMomentOfItsFanOutLosesNothingDoublesNothingAndLeavesNothingStuck) {
  killTheHubAtSeededMoments(10, 8, 20270104, 120);
}

// More packets a run (within the letters a board takes from one world in
// a day), so that the kills fall while the hub checks, keeps and bundles
// them, and writes and places its bundle: its run of 90 packets takes
// some 130 to 180 ms here.
TEST(LeagueHubKill, AHubKilledWhileItWritesItsBundleLosesNothingDoublesNothingAndLeavesNothingStuck) {
  for (const unsigned seed : {20270105u, 20270107u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    killTheHubAtSeededMoments(3, 30, seed, 170);
  }
}

}  // namespace
}  // namespace realm
