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
  EXPECT_EQ(lines[1], "   1 NNNNNNNNNNNNNNNNNNNNNNNNN MMMMMMMMMMMMMMMMMMMMMMMM2  1,000,000,000,000,000");
  EXPECT_EQ(lines[60], "  60 NNNNNNNNNNNNNNNNNNNNNNNNN WWWWWWWWWWWWWWWWWWWWWWWW1 -1,000,000,000,000,000");
  EXPECT_EQ(lines[0].size(), lines[60].size());
}

// The largest roster ranks its nations in four figures, in line.
TEST(Standings, TheRanksOfTheLargestRosterStayInTheirColumn) {
  league::LeagueBoard board = sampleBoard(league::kMaxWorlds, [](std::size_t i) { return "Board " + std::to_string(i); });
  league::LeagueState state;
  for (std::size_t i = 0; i < board.roster.worlds.size(); ++i)
    putReport(state, sampleReport(testing::worldTag(i), "2027-01-04", 1, 2027, nations(20, "Nation", 5)));
  const std::vector<std::string> lines = league::standingsLines(board, state);
  ASSERT_EQ(lines.size(), 5001u);
  EXPECT_EQ(lines[0], "   # Nation                    Board                                      Worth");
  EXPECT_EQ(lines[9], "   9 Nation                    Board 0                                        5");
  EXPECT_EQ(lines[5000], "5000 Nation                    Board 249                                      5");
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
