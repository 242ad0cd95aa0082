// A send takes the outbox's packets once: what it attached to the hub's
// flow file leaves the outbox in the same run, and the next send finds
// nothing to send.

#include <gtest/gtest.h>

#include <filesystem>

#include "league/league_state.hpp"
#include "league_boards.hpp"

namespace realm {
namespace {

using e2e::LeagueBoards;

constexpr std::size_t kSender = 1;  // TWO, whose hub is ONE

std::size_t packetsForTheHub(LeagueBoards& boards) {
  std::size_t count = 0;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(boards.node(kSender).spool() / "out" / "ONE", ignored))
    if (entry.is_regular_file()) ++count;
  return count;
}

TEST(LeagueSend, TheSentPacketsLeaveTheOutboxAndTheNextSendHasNothingToSend) {
  LeagueBoards boards(2);
  boards.fillOutbox(kSender, 1, 2, "ONE");
  boards.leagueOk(kSender, {"send"});
  EXPECT_EQ(packetsForTheHub(boards), 2U);
  const league::Outbox outbox = league::parseOutbox(
      e2e::fileText(boards.node(kSender).game() / kLeagueOutboxFile), "LEAGUE.OUT");
  EXPECT_TRUE(outbox.pending.empty());
  EXPECT_EQ(outbox.next, 3);

  const testing::ProgramRun again = boards.league(kSender, {"send"});
  EXPECT_EQ(again.status, 0) << testing::describe(again);
  EXPECT_EQ(again.output, "Nothing to send.\n");
  EXPECT_EQ(packetsForTheHub(boards), 2U);
}

}  // namespace
}  // namespace realm
