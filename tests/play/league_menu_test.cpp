// The league department's lists through the scripted terminal, paging as
// a caller's terminal pages: each list on a screen of its own, "<More>"
// after every 23 lines, any key going on to the next page.

#include "play/league_menu.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "league/league_table.hpp"
#include "league/sample_league.hpp"
#include "support/fixture.hpp"
#include "world/game_commit.hpp"

namespace realm {
namespace {

using testing::putReport;
using testing::sampleReport;

constexpr const char* kPrompt = "\r{c7}\n{c4}League command [H,P,Q,S,T,W,?] {c7}";
constexpr const char* kMore = "<More>\b\b\b\b\b\b";

// A league of `worlds` boards, every one reported with twenty nations or
// `nationsEach` (the
// even-numbered ones ruled) and `headlines` lines of news, played from the
// first as its nation 1, the poorest of the league.
struct LeagueMenu {
  testing::TestGame t;
  league::LeagueBoard board;
  league::LeagueState state;

  LeagueMenu(std::size_t worlds, std::size_t headlines, std::size_t nationsEach = 20)
      : board(testing::sampleBoard(worlds, [](std::size_t i) { return "Board " + std::to_string(i + 1); })) {
    for (std::size_t i = 0; i < worlds; ++i) {
      std::vector<league::ReportNation> nations(nationsEach);
      for (std::size_t n = 0; n < nations.size(); ++n) {
        nations[n].name = "Nation " + std::to_string(i + 1) + "-" + std::to_string(n + 1);
        nations[n].worth = static_cast<long long>(1000 * (i + 1) + n);
        if (n % 2 == 1) nations[n].ruler = "Ruler";
      }
      std::vector<std::string> news;
      for (std::size_t h = 0; h < headlines; ++h) news.push_back("News " + std::to_string(h + 1) + " of world " + std::to_string(i + 1));
      putReport(state, sampleReport(testing::worldTag(i), "2027-01-02", 3, 2027, nations, news));
    }
    std::ofstream(t.state.file(kLeagueStateFile), std::ios::binary) << league::leagueStateText(state);
    t.game.league = &board;
    t.clock.date = {2027, 1, 4};
    t.terminal.setPaging(true);
  }

  // The output of the command `key` (one more key for each "<More>" in
  // `moreKeys`), from its screen's clear to the next prompt.
  std::string run(char key, const std::string& moreKeys) {
    t.terminal.type(std::string(1, key) + moreKeys + "Q");
    runLeagueDepartment(t.game);
    EXPECT_EQ(t.terminal.keysLeft(), 0u);
    const std::string& out = t.terminal.output;
    const std::size_t chosen = out.find(std::string("{c7}") + key + "\r");
    const std::size_t from = out.find("{clear}", chosen);
    const std::size_t to = out.rfind(kPrompt);
    EXPECT_NE(from, std::string::npos) << out;
    return out.substr(from, to - from);
  }

  // The whole output of `keys` typed at the league menu, then Q.
  std::string session(const std::string& keys) {
    t.terminal.type(keys + "Q");
    runLeagueDepartment(t.game);
    EXPECT_EQ(t.terminal.keysLeft(), 0u);
    return t.terminal.output;
  }
};

// `lines` as the terminal shows them on a fresh screen, a "<More>" after
// each line whose number (from 1) is in `pausesAfter`.
std::string screens(const std::vector<std::string>& lines, const std::vector<std::size_t>& pausesAfter) {
  std::string text = "{clear}";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i] + "\r\n";
    if (std::find(pausesAfter.begin(), pausesAfter.end(), i + 1) != pausesAfter.end()) text += kMore;
  }
  return text;
}

// Each page of a paged list: the lines between two pauses.
std::vector<std::size_t> pageLengths(std::string shown) {
  std::vector<std::size_t> lengths;
  for (std::size_t start = 0;;) {
    const std::size_t end = shown.find(kMore, start);
    const std::string page = shown.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::size_t lines = 0;
    for (std::size_t at = page.find("\r\n"); at != std::string::npos; at = page.find("\r\n", at + 2)) ++lines;
    lengths.push_back(lines);
    if (end == std::string::npos) return lengths;
    start = end + std::string(kMore).size();
  }
}

constexpr const char* kWholeTable = "{c7}See the whole table? ";
// The answers as the terminal echoes them.
const std::string kYes = "{c3}Yes\r{c7}\n";
const std::string kNo = "{c3}No\r{c7}\n";

// The output between the standings' first screen and the question that
// follows it, and what follows the answer up to the next prompt.
struct StandingsOutput {
  std::string screen;
  std::string rest;
};

StandingsOutput standingsOutput(const std::string& out) {
  const std::size_t chosen = out.find("{c7}S\r");
  const std::size_t from = out.find("{clear}", chosen);
  const std::size_t question = out.find(kWholeTable, from);
  const std::size_t to = out.rfind(kPrompt);
  EXPECT_NE(from, std::string::npos) << out;
  EXPECT_NE(question, std::string::npos) << out;
  return {out.substr(from, question - from),
          out.substr(question + std::string(kWholeTable).size(), to - question - std::string(kWholeTable).size())};
}

TEST(LeagueMenuPaging, FourWorldsStandingsShowTheTopAndTheCallersPlaceThenTheTableAPageOf23Lines) {
  LeagueMenu menu(4, 0);
  const StandingsOutput shown = standingsOutput(menu.session("SY x\r"));
  EXPECT_EQ(shown.screen, screens({"80 nations on 4 worlds (4 reported), 40 with a ruler.",
                                   "    # Nation                    Board                                     Worth",
                                   "    1 Nation 4-20               Board 4                                    4019",
                                   "    2 Nation 4-19               Board 4                                    4018",
                                   "    3 Nation 4-18               Board 4                                    4017",
                                   "    4 Nation 4-17               Board 4                                    4016",
                                   "    5 Nation 4-16               Board 4                                    4015",
                                   "    6 Nation 4-15               Board 4                                    4014",
                                   "    7 Nation 4-14               Board 4                                    4013",
                                   "    8 Nation 4-13               Board 4                                    4012",
                                   "    9 Nation 4-12               Board 4                                    4011",
                                   "   10 Nation 4-11               Board 4                                    4010",
                                   "  ...",
                                   "   78 Nation 1-3                Board 1                                    1002",
                                   "   79 Nation 1-2                Board 1                                    1001",
                                   "   80 Nation 1-1                Board 1                                    1000",
                                   "Your nation, Nation 1-1, is number 80 of 80."},
                                  {}));
  // Yes: the heading and eighty nations on a screen of their own, pauses
  // after lines 23, 46 and 69, each ended by whatever key the caller
  // presses.
  const std::vector<std::string> lines = league::standingsLines(menu.board, menu.state);
  ASSERT_EQ(lines.size(), 81u);
  EXPECT_EQ(shown.rest, kYes + screens(lines, {23, 46, 69}));
  // The heading is the first line: the first pause follows rank 22.
  EXPECT_NE(shown.rest.find("\r\n   22 Nation 3-19               Board 3                                    3018\r\n" +
                            std::string(kMore) + "   23 Nation 3-18 "),
            std::string::npos)
      << shown.rest;
}

TEST(LeagueMenuPaging, NoToTheWholeTableGoesBackToTheMenu) {
  LeagueMenu menu(4, 0);
  EXPECT_EQ(standingsOutput(menu.session("SN")).rest, kNo);
}

// Twice the worlds a roster may name, as many as the league state keeps:
// 10,000 nations, the caller's the last of them.
TEST(LeagueMenuPaging, FiveHundredWorldsStandingsFitOneScreenWithTheCallersPlace) {
  LeagueMenu menu(500, 0);
  const StandingsOutput shown = standingsOutput(menu.session("SN"));
  EXPECT_EQ(shown.screen, screens({"10,000 nations on 500 worlds (500 reported), 5000 with a ruler.",
                                   "    # Nation                    Board                                     Worth",
                                   "    1 Nation 500-20             Board 500                               500,019",
                                   "    2 Nation 500-19             Board 500                               500,018",
                                   "    3 Nation 500-18             Board 500                               500,017",
                                   "    4 Nation 500-17             Board 500                               500,016",
                                   "    5 Nation 500-16             Board 500                               500,015",
                                   "    6 Nation 500-15             Board 500                               500,014",
                                   "    7 Nation 500-14             Board 500                               500,013",
                                   "    8 Nation 500-13             Board 500                               500,012",
                                   "    9 Nation 500-12             Board 500                               500,011",
                                   "   10 Nation 500-11             Board 500                               500,010",
                                   "  ...",
                                   " 9998 Nation 1-3                Board 1                                    1002",
                                   " 9999 Nation 1-2                Board 1                                    1001",
                                   "10000 Nation 1-1                Board 1                                    1000",
                                   "Your nation, Nation 1-1, is number 10000 of 10000."},
                                  {}));
  EXPECT_EQ(shown.rest, kNo);
}

TEST(LeagueMenuPaging, FiveHundredWorldsWholeTablePages434TimesOnRequest) {
  LeagueMenu menu(500, 0);
  // The heading and 10,000 nations: 434 full pages and 19 lines after.
  const StandingsOutput shown = standingsOutput(menu.session("SY" + std::string(434, ' ')));
  ASSERT_TRUE(shown.rest.starts_with(kYes + "{clear}")) << shown.rest.substr(0, 200);
  const std::string table = shown.rest.substr(kYes.size());
  const std::vector<std::size_t> lengths = pageLengths(table);
  ASSERT_EQ(lengths.size(), 435u);
  for (std::size_t page = 0; page < 434; ++page) EXPECT_EQ(lengths[page], 23u) << page;
  EXPECT_EQ(lengths.back(), 19u);
  EXPECT_EQ(table, screens(league::standingsLines(menu.board, menu.state), [] {
              std::vector<std::size_t> after;
              for (std::size_t page = 1; page <= 434; ++page) after.push_back(23 * page);
              return after;
            }()));
  EXPECT_NE(table.find(std::string(kMore) + "   23 Nation 499-18 "), std::string::npos);
  EXPECT_TRUE(table.ends_with("10000 Nation 1-1                Board 1                                    1000\r\n"));
}

// Fifteen nations fit the first screen whole, and it asks nothing more.
TEST(LeagueMenuPaging, ASmallLeagueFitsTheFirstScreenAndAsksNothing) {
  LeagueMenu menu(3, 0, 5);
  const std::string out = menu.session("S");
  const std::size_t from = out.find("{clear}", out.find("{c7}S\r"));
  ASSERT_NE(from, std::string::npos) << out;
  EXPECT_EQ(out.find("See the whole table"), std::string::npos);
  EXPECT_EQ(out.find("  ...", from), std::string::npos);
  EXPECT_NE(out.find("   15 Nation 1-1                Board 1                                    1000\r\n"
                     "Your nation, Nation 1-1, is number 15 of 15.\r\n" +
                     std::string(kPrompt), from),
            std::string::npos)
      << out.substr(from);
}

TEST(LeagueMenuPaging, FourWorldsForeignPressListsTheOtherWorldsThenTheChosenOnesNews) {
  LeagueMenu menu(4, 30);
  const std::string shown = menu.run('P', "2\r ");
  EXPECT_EQ(shown.substr(0, shown.find("{c7}Which")),
            screens({"  1 Board 2                   MAR 2027  30 headlines",
                     "  2 Board 3                   MAR 2027  30 headlines",
                     "  3 Board 4                   MAR 2027  30 headlines"},
                    {}));
  // Board 3's heading and thirty headlines on a screen of their own.
  std::vector<std::string> news{"** Board 3, MAR 2027 **"};
  for (int h = 1; h <= 30; ++h) news.push_back("News " + std::to_string(h) + " of world 3");
  EXPECT_NE(shown.find("{c7}Which world's news (0 aborts)? "), std::string::npos) << shown;
  EXPECT_TRUE(shown.ends_with(screens(news, {23}))) << shown;
}

TEST(LeagueMenuPaging, ForeignPressOfAWorldWithoutNewsSaysSo) {
  LeagueMenu menu(2, 0);
  const std::string shown = menu.run('P', "1\r");
  EXPECT_TRUE(shown.starts_with(screens({"  1 Board 2                   MAR 2027  no news"}, {}))) << shown;
  EXPECT_TRUE(shown.ends_with(screens({"** Board 2, MAR 2027 **", "No news."}, {}))) << shown;
}

TEST(LeagueMenuPaging, FourWorldsTableFitsOneScreenWithoutAPause) {
  LeagueMenu menu(4, 0);
  const std::string shown = menu.run('T', "");
  EXPECT_EQ(shown, screens(league::worldTableLines(menu.board, menu.state, *league::dayNumber("2027-01-04")), {}));
}

TEST(LeagueMenuPaging, FiveHundredWorldsForeignPressListPagesEvery23LinesBeforeTheQuestion) {
  LeagueMenu menu(500, 3);
  // 499 other boards: 21 full pages and 16 lines, then the question; then
  // world 500's heading and three headlines.
  const std::string shown = menu.run('P', std::string(21, 'n') + "499\r");
  const std::size_t question = shown.find("{c7}Which world's news (0 aborts)? ");
  ASSERT_NE(question, std::string::npos) << shown;
  const std::vector<std::size_t> lengths = pageLengths(shown.substr(0, question));
  ASSERT_EQ(lengths.size(), 22u);
  for (std::size_t page = 0; page < 21; ++page) EXPECT_EQ(lengths[page], 23u) << page;
  EXPECT_EQ(lengths.back(), 499u - 21 * 23);
  EXPECT_NE(shown.find("499 Board 500                 MAR 2027  3 headlines\r\n{c7}Which"), std::string::npos);
  EXPECT_TRUE(shown.ends_with(screens({"** Board 500, MAR 2027 **", "News 1 of world 500", "News 2 of world 500",
                                       "News 3 of world 500"},
                                      {})))
      << shown.substr(question);
}

TEST(LeagueMenuPaging, TwoHundredWorldsTablePagesEvery23Lines) {
  LeagueMenu menu(200, 0);
  // The title, two heading lines and 200 worlds: 203 lines.
  const std::string shown = menu.run('T', std::string(8, ' '));
  const std::vector<std::size_t> lengths = pageLengths(shown);
  ASSERT_EQ(lengths.size(), 9u);
  EXPECT_EQ(lengths.back(), 203u - 8 * 23);
}

// The letter's list of boards counts its lines too: 199 other boards after
// the menu's own clear, a pause after every 23, then the question.
TEST(LeagueMenuPaging, TwoHundredWorldsLetterBoardsPageBeforeTheQuestion) {
  LeagueMenu menu(200, 0);
  menu.t.terminal.type("W" + std::string(8, ' ') + "0\rQ");
  runLeagueDepartment(menu.t.game);
  EXPECT_EQ(menu.t.terminal.keysLeft(), 0u);
  const std::string& out = menu.t.terminal.output;
  const std::size_t from = out.find("  1  Board 2\r\n");
  const std::size_t to = out.find("Which board (0 aborts)? ");
  ASSERT_NE(from, std::string::npos) << out;
  ASSERT_NE(to, std::string::npos) << out;
  const std::vector<std::size_t> lengths = pageLengths(out.substr(from, to - from));
  ASSERT_EQ(lengths.size(), 9u);
  for (std::size_t page = 0; page < 8; ++page) EXPECT_EQ(lengths[page], 23u) << page;
  EXPECT_EQ(lengths.back(), 199u - 8 * 23);
  EXPECT_NE(out.find("199  Board 200\r\n{c7}Which board (0 aborts)? "), std::string::npos);
}

}  // namespace
}  // namespace realm
