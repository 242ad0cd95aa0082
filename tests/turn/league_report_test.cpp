// In a league the monthly turn writes the world's report into the outbox in
// the turn's own commit; without one it writes no league file at all.

#include <gtest/gtest.h>

#include "league/sample_league.hpp"
#include "league/league_board.hpp"
#include "league/league_files.hpp"
#include "league/league_state.hpp"
#include "league/packet.hpp"
#include "support/fixture.hpp"
#include "turn/daily_maintenance.hpp"
#include "world/game_commit.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

using testing::twoWorlds;

struct LeagueTurn : ::testing::Test {
  testing::TestGame t{1};
  LeagueTurn() { t.state.world.setMaintenanceDate("26/12/21"); }
  void runTurn() {
    t.clock.date = {2026, 12, 22};
    for (int n = 1; n <= kNations; ++n) t.random.push(0);
    runDailyMaintenance(t.game);
  }
};

TEST_F(LeagueTurn, TheReportGoesInTheOutboxWithTheMonthsHeadlines) {
  const league::LeagueBoard board = twoWorlds();
  t.game.league = &board;
  writeNews(t.state, "NationB built a dam.");  // this month's news, before the turn
  runTurn();
  const league::Outbox outbox = league::parseOutbox(*league::readLeagueFileIfPresent(t.state.file(kLeagueOutboxFile), 1 << 20), "out");
  ASSERT_EQ(outbox.pending.size(), 1u);
  EXPECT_EQ(outbox.next, 2);
  const league::PacketBody body = league::parseBody(outbox.pending[0], "report");
  EXPECT_EQ(body.sequence, 1);
  EXPECT_EQ(body.world, "TWO");
  EXPECT_EQ(body.date, "2026-12-22");
  ASSERT_TRUE(body.report);
  EXPECT_EQ(body.report->month, t.state.world.month());
  ASSERT_EQ(body.report->nations.size(), 20u);
  EXPECT_EQ(body.report->nations[1].name, "NationB");
  EXPECT_EQ(body.report->nations[1].regions, 4);
  EXPECT_EQ(body.report->headlines.front(), "NationB built a dam.");
  // This world's own entry of the league, for its standings.
  const league::LeagueState state =
      league::parseLeagueState(*league::readLeagueFileIfPresent(t.state.file(kLeagueStateFile), 1 << 20), "state");
  EXPECT_EQ(state.worlds.at("TWO").reportText, outbox.pending[0]);
  EXPECT_TRUE(t.state.wholeFiles.empty());  // written with the turn's save
}

// A league turn over a paper whose month holds `stories` stories: the
// headlines of its report, and how many blocks of the paper the turn read
// (each block read looks whether the caller is still there).
struct ReadTurn {
  std::vector<std::string> headlines;
  int looks = 0;
};
ReadTurn leagueTurnOverStories(int stories) {
  testing::TestGame t{1};
  t.state.world.setMaintenanceDate("26/12/21");
  const league::LeagueBoard board = twoWorlds();
  t.game.league = &board;
  for (int i = 0; i < stories; ++i) writeNews(t.state, "Story " + std::to_string(i));
  saveWorld(t.state);
  ReadTurn read;
  t.state.endIfCallerGone = [&] { ++read.looks; };
  t.clock.date = {2026, 12, 22};
  for (int n = 1; n <= kNations; ++n) t.random.push(0);
  runDailyMaintenance(t.game);
  const league::Outbox outbox =
      league::parseOutbox(*league::readLeagueFileIfPresent(t.state.file(kLeagueOutboxFile), 1 << 20), "out");
  read.headlines = league::parseBody(outbox.pending.at(0), "report").report->headlines;
  return read;
}

// The report carries the month's first headlines only, and the turn reads
// the paper no further than the block that holds the last of them: a month
// ten times as long costs the turn no more reading.
TEST(LeagueTurnNews, TheTurnReadsTheMonthsNewsOnlyAsFarAsTheReportsHeadlines) {
  const ReadTurn enough = leagueTurnOverStories(static_cast<int>(league::kMaxHeadlines));
  const ReadTurn tenTimes = leagueTurnOverStories(static_cast<int>(league::kMaxHeadlines) * 10);
  for (const ReadTurn* read : {&enough, &tenTimes}) {
    ASSERT_EQ(read->headlines.size(), league::kMaxHeadlines);
    EXPECT_EQ(read->headlines.front(), "Story 0");
    EXPECT_EQ(read->headlines.back(), "Story " + std::to_string(league::kMaxHeadlines - 1));
  }
  EXPECT_GT(enough.looks, 0);
  EXPECT_EQ(tenTimes.looks, enough.looks);
}

TEST_F(LeagueTurn, WithoutALeagueTheTurnWritesNoLeagueFile) {
  runTurn();
  EXPECT_FALSE(std::filesystem::exists(t.state.file(kLeagueOutboxFile)));
  EXPECT_FALSE(std::filesystem::exists(t.state.file(kLeagueStateFile)));
}

}  // namespace
}  // namespace realm
