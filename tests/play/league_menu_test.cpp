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

// A league of `worlds` boards, every one reported with twenty nations and
// `headlines` lines of news, played from the first.
struct LeagueMenu {
  testing::TestGame t;
  league::LeagueBoard board;
  league::LeagueState state;

  LeagueMenu(std::size_t worlds, std::size_t headlines)
      : board(testing::sampleBoard(worlds, [](std::size_t i) { return "Board " + std::to_string(i + 1); })) {
    for (std::size_t i = 0; i < worlds; ++i) {
      std::vector<league::ReportNation> nations(20);
      for (std::size_t n = 0; n < nations.size(); ++n) {
        nations[n].name = "Nation " + std::to_string(i + 1) + "-" + std::to_string(n + 1);
        nations[n].worth = static_cast<long long>(1000 * (i + 1) + n);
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

TEST(LeagueMenuPaging, FourWorldsStandingsComeAPageOf23LinesAtATime) {
  LeagueMenu menu(4, 0);
  // The heading and eighty nations: pauses after lines 23, 46 and 69,
  // each ended by whatever key the caller presses.
  const std::string shown = menu.run('S', " x\r");
  const std::vector<std::string> lines = league::standingsLines(menu.board, menu.state);
  ASSERT_EQ(lines.size(), 81u);
  EXPECT_EQ(shown, screens(lines, {23, 46, 69}));
  // The heading is the first line: the first pause follows rank 22.
  EXPECT_NE(shown.find("\r\n  22 Nation 3-19               Board 3                                     3018\r\n" +
                       std::string(kMore) + "  23 Nation 3-18 "),
            std::string::npos)
      << shown;
}

TEST(LeagueMenuPaging, FourWorldsForeignPressPagesAfter23Lines) {
  LeagueMenu menu(4, 10);
  // The three other boards, each a heading and ten headlines.
  const std::string shown = menu.run('P', " ");
  const std::vector<std::string> lines = league::foreignPressLines(menu.board, menu.state);
  ASSERT_EQ(lines.size(), 33u);
  EXPECT_EQ(shown, screens(lines, {23}));
  EXPECT_NE(shown.find("News 10 of world 2\r\n** Board 3, MAR 2027 **\r\nNews 1 of world 3\r\n"), std::string::npos);
}

TEST(LeagueMenuPaging, FourWorldsTableFitsOneScreenWithoutAPause) {
  LeagueMenu menu(4, 0);
  const std::string shown = menu.run('T', "");
  EXPECT_EQ(shown, screens(league::worldTableLines(menu.board, menu.state, *league::dayNumber("2027-01-04")), {}));
}

TEST(LeagueMenuPaging, TwoHundredWorldsStandingsPage173TimesAndShowEveryNation) {
  LeagueMenu menu(200, 0);
  // The heading and 4,000 nations: 173 full pages and 22 lines after.
  const std::string shown = menu.run('S', std::string(173, ' '));
  const std::vector<std::size_t> lengths = pageLengths(shown);
  ASSERT_EQ(lengths.size(), 174u);
  for (std::size_t page = 0; page < 173; ++page) EXPECT_EQ(lengths[page], 23u) << page;
  EXPECT_EQ(lengths.back(), 22u);
  EXPECT_EQ(shown, screens(league::standingsLines(menu.board, menu.state), [] {
              std::vector<std::size_t> after;
              for (std::size_t page = 1; page <= 173; ++page) after.push_back(23 * page);
              return after;
            }()));
  EXPECT_NE(shown.find("4000 Nation 1-1 "), std::string::npos);
}

TEST(LeagueMenuPaging, TwoHundredWorldsForeignPressPagesEvery23Lines) {
  LeagueMenu menu(200, 3);
  // 199 other boards, each a heading and three headlines: 796 lines.
  const std::string shown = menu.run('P', std::string(34, 'n'));
  const std::vector<std::size_t> lengths = pageLengths(shown);
  ASSERT_EQ(lengths.size(), 35u);
  for (std::size_t page = 0; page < 34; ++page) EXPECT_EQ(lengths[page], 23u) << page;
  EXPECT_EQ(lengths.back(), 796u - 34 * 23);
  EXPECT_NE(shown.find("** Board 200, MAR 2027 **\r\nNews 1 of world 200"), std::string::npos);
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
