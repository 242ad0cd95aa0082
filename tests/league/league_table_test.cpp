// The league's tables as text: what each line says, and that no line is
// wider than a terminal of 80 columns keeps clear (79), whatever the names
// and figures a roster and the reports may hold.

#include "league/league_table.hpp"

#include <gtest/gtest.h>

#include "league/sample_league.hpp"

namespace realm {
namespace {

using testing::putReport;
using testing::sampleBoard;
using testing::sampleReport;

constexpr std::size_t kMostColumns = 79;

// Every nation the same name and worth.
std::vector<league::ReportNation> nations(std::size_t count, const std::string& name, long long worth) {
  std::vector<league::ReportNation> list(count);
  for (league::ReportNation& nation : list) {
    nation.name = name;
    nation.worth = worth;
  }
  return list;
}

// Four worlds at the edges of what they may hold: tags of 8 and boards
// of 25 characters, nations of 25-character names worth the most and the
// least a report carries, the largest year, a silent world and one that
// never reported.
struct WidestLeague : ::testing::Test {
  league::LeagueBoard board = sampleBoard(4, [](std::size_t i) { return std::string(24, "WMQ#"[i]) + char('1' + i); });
  league::LeagueState state;
  static constexpr long long kMost = 1'000'000'000'000'000LL;

  WidestLeague() {
    const char* const tags[] = {"WWWWWWW1", "WWWWWWW2", "WWWWWWW3", "WWWWWWW4"};
    for (std::size_t i = 0; i < 4; ++i) board.roster.worlds[i].tag = tags[i];
    board.settings.world = board.roster.hub = tags[0];
    const std::string name(25, 'N');
    putReport(state, sampleReport(tags[0], "2027-01-04", 12, 65535, nations(20, name, -kMost)));
    putReport(state, sampleReport(tags[1], "2027-01-04", 12, 65535, nations(20, name, kMost)));
    std::vector<league::ReportNation> third = nations(20, name, kMost - 1);
    third[0].worth = kMost - 2;
    putReport(state, sampleReport(tags[2], "2026-01-04", 1, 2026, third));
  }
  long long today() const { return *league::dayNumber("2027-01-04"); }
};

TEST_F(WidestLeague, NoLineOfTheTableOfWorldsIsWiderThan79Columns) {
  const std::vector<std::string> lines = league::worldTableLines(board, state, today());
  ASSERT_EQ(lines.size(), 7u);
  for (const std::string& line : lines) EXPECT_LE(line.size(), kMostColumns) << "[" << line << "]";
  // The figures whole, each ending where the heading's does.
  EXPECT_EQ(lines[3], "WWWWWWW1 WWWWWWWWWWWWWWWWWW DEC 65535 2027-01-04        -20,000,000,000,000,000");
  EXPECT_EQ(lines[4], "WWWWWWW2 MMMMMMMMMMMMMMMMMM DEC 65535 2027-01-04         20,000,000,000,000,000");
  // Beyond what a double holds exactly, to the last digit.
  EXPECT_EQ(lines[5], "WWWWWWW3 QQQQQQQQQQQQQQQQQQ JAN 2026  2026-01-04 silent  19,999,999,999,999,979");
  EXPECT_EQ(lines[6], "WWWWWWW4 ################## no report yet");
  EXPECT_EQ(lines[1].size(), lines[3].size());
}

TEST_F(WidestLeague, NoLineOfTheStandingsIsWiderThan79Columns) {
  const std::vector<std::string> lines = league::standingsLines(board, state);
  ASSERT_EQ(lines.size(), 61u);
  for (const std::string& line : lines) EXPECT_LE(line.size(), kMostColumns) << "[" << line << "]";
  // The board's name to its 24th character.
  EXPECT_EQ(lines[1], "    1 NNNNNNNNNNNNNNNNNNNNNNNNN MMMMMMMMMMMMMMMMMMMMMMMM  1,000,000,000,000,000");
  EXPECT_EQ(lines[60], "   60 NNNNNNNNNNNNNNNNNNNNNNNNN WWWWWWWWWWWWWWWWWWWWWWWW -1,000,000,000,000,000");
  EXPECT_EQ(lines[0].size(), lines[60].size());
}

// As many worlds as the league state keeps rank their nations in five
// figures, in line, and the top of the league for the bulletins stays
// thirteen lines.
struct LargestLeague : ::testing::Test {
  league::LeagueBoard board = sampleBoard(league::kMaxStateWorlds, [](std::size_t i) { return "Board " + std::to_string(i); });
  league::LeagueState state;
  LargestLeague() {
    for (std::size_t i = 0; i < board.roster.worlds.size(); ++i) {
      std::vector<league::ReportNation> list = nations(20, "Nation", 5);
      list[0].ruler = "Ruler";
      putReport(state, sampleReport(testing::worldTag(i), "2027-01-04", 1, 2027, list));
    }
  }
};

TEST_F(LargestLeague, TheRanksStayInTheirColumn) {
  const std::vector<std::string> lines = league::standingsLines(board, state);
  ASSERT_EQ(lines.size(), 12001u);
  EXPECT_EQ(lines[0], "    # Nation                    Board                                     Worth");
  EXPECT_EQ(lines[9], "    9 Nation                    Board 0                                       5");
  EXPECT_EQ(lines[12000], "12000 Nation                    Board 599                                     5");
}

TEST_F(LargestLeague, TheTopOfTheLeagueIsItsTitleCountsHeadingAndFirstTen) {
  const std::vector<std::string> lines = league::standingsTopLines(league::leagueStandings(board, state));
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], "League ATLAS: The Atlas League");
  EXPECT_EQ(lines[1], "12,000 nations on 600 worlds (600 reported), 600 with a ruler.");
  EXPECT_EQ(lines[12], "   10 Nation                    Board 0                                       5");
}

// Where the caller's nation stands, in a league of 40 nations ranked
// N1..N40: which ranks the first screen shows, and whether it leaves any
// out.
struct ScreenCase {
  std::optional<std::size_t> place;  // from 0
  std::vector<std::size_t> ranks;    // 0: the "..." line
  bool whole;
};

std::vector<std::size_t> screenRanks(const std::vector<std::string>& lines) {
  std::vector<std::size_t> ranks;
  for (std::size_t i = 2; i + 1 < lines.size(); ++i)
    ranks.push_back(lines[i] == "  ..." ? 0 : std::stoul(lines[i].substr(0, 5)));
  return ranks;
}

std::vector<std::size_t> ranksFrom(std::size_t first, std::size_t last) {
  std::vector<std::size_t> ranks;
  for (std::size_t r = first; r <= last; ++r) ranks.push_back(r);
  return ranks;
}

league::Standings standingsOf(std::size_t count) {
  league::Standings standings{.title = "League T: T", .worlds = 2, .reported = 2, .rulers = 1, .nations = {}};
  for (std::size_t i = 0; i < count; ++i)
    standings.nations.push_back({.worth = static_cast<long long>(count - i), .name = "N" + std::to_string(i + 1),
                                 .board = "B", .world = "W1", .number = static_cast<int>(i + 1)});
  return standings;
}

TEST(StandingsScreen, TheTopAndTheCallersPlaceWithItsNeighbours) {
  const auto join = [](std::vector<std::size_t> a, const std::vector<std::size_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const ScreenCase cases[] = {
      {0, ranksFrom(1, 10), false},                          // first: the top alone
      {9, ranksFrom(1, 12), false},                          // tenth: the top and two more
      {12, ranksFrom(1, 15), false},                         // the two above are ranks 11, 12: runs on
      {13, join(ranksFrom(1, 10), join({0}, ranksFrom(12, 16))), false},
      {39, join(ranksFrom(1, 10), join({0}, ranksFrom(38, 40))), false},  // last: none below
      {std::nullopt, ranksFrom(1, 10), false},
  };
  const league::Standings standings = standingsOf(40);
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.place ? std::to_string(*c.place) : "none");
    const std::vector<std::string> lines = league::standingsScreenLines(standings, c.place);
    EXPECT_EQ(lines[0], "40 nations on 2 worlds (2 reported), 1 with a ruler.");
    EXPECT_EQ(screenRanks(lines), c.ranks);
    EXPECT_EQ(lines.back(), c.place ? "Your nation, N" + std::to_string(*c.place + 1) + ", is number " +
                                          std::to_string(*c.place + 1) + " of 40."
                                    : "Your nation joins the standings with your world's next report.");
    EXPECT_EQ(league::standingsScreenShort(standings, c.place), !c.whole);
    EXPECT_LE(lines.size(), 19u);
  }
}

TEST(StandingsScreen, FifteenNationsAreShownWholeAndSixteenAreNot) {
  EXPECT_EQ(screenRanks(league::standingsScreenLines(standingsOf(15), 14)), ranksFrom(1, 15));
  EXPECT_FALSE(league::standingsScreenShort(standingsOf(15), 14));
  EXPECT_TRUE(league::standingsScreenShort(standingsOf(16), 15));
  EXPECT_TRUE(league::standingsScreenShort(standingsOf(16), std::nullopt));
}

TEST(StandingsScreen, ALeagueWithoutReportsSaysSo) {
  const std::vector<std::string> lines = league::standingsScreenLines(standingsOf(0), std::nullopt);
  EXPECT_EQ(lines, (std::vector<std::string>{"0 nations on 2 worlds (2 reported), 1 with a ruler.",
                                             "No world of the league has reported yet."}));
  EXPECT_FALSE(league::standingsScreenShort(standingsOf(0), std::nullopt));
}

TEST(StandingsScreen, TheCallersNationIsFoundByWorldAndNumber) {
  league::Standings standings = standingsOf(3);
  standings.nations[1].world = "W2";
  EXPECT_EQ(league::standingOf(standings, "W2", 2), 1u);
  EXPECT_EQ(league::standingOf(standings, "W1", 2), std::nullopt);
  EXPECT_EQ(league::standingOf(standings, "W1", 3), 2u);
}

// A small league as a caller sees it: every column under its heading.
TEST(WorldTable, EachWorldUnderTheHeadings) {
  league::LeagueBoard board = sampleBoard(3, [](std::size_t i) { return std::vector<std::string>{"Hub Hollow BBS", "Second Sight", "The Third Rail of Westmarch"}[i]; });
  league::LeagueState state;
  putReport(state, sampleReport("W1", "2027-01-02", 3, 2027, nations(20, "Nation", 1'234'567)));
  putReport(state, sampleReport("W2", "2026-11-20", 2, 2027, nations(2, "Nation", -50)));
  const std::vector<std::string> lines = league::worldTableLines(board, state, *league::dayNumber("2027-01-04"));
  const std::vector<std::string> expected = {
      "League ATLAS: The Atlas League",
      "World    Board              Game date Last report                         Worth",
      "-------- ------------------ --------- ----------------- -----------------------",
      "W1       Hub Hollow BBS     MAR 2027  2027-01-02                     24,691,340",
      "W2       Second Sight       FEB 2027  2026-11-20 silent                    -100",
      "W3       The Third Rail of  no report yet",
  };
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace realm
