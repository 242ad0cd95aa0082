// The league in the bulletins and on the world page: the top of its
// standings and its counts, as few lines in a league of 500 worlds as in
// one of two.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "league/league_table.hpp"
#include "league/sample_league.hpp"
#include "newgame/new_game.hpp"
#include "platform/line/ansi_colour.hpp"
#include "play/bulletins.hpp"
#include "support/fakes.hpp"
#include "support/fixture.hpp"
#include "world/game_commit.hpp"

namespace realm {
namespace {

// Opened in binary so that CR LF reaches the tests as two bytes, which the line counts and the
// expected text below rely on. A file that cannot be opened gives an empty string, not an error.
std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts matches that do not overlap, since each search resumes just past the last match. The part
// must not be empty: the search would then never move on.
std::size_t countOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// A new game on a board of a league of `worlds`, each reported with twenty
// nations (world i's worth 1000 * i and up, its first nation ruled).
struct LeagueBulletins {
  testing::TempDir game;
  testing::TempDir out;
  GameState state;
  testing::FakeClock clock;
  league::LeagueBoard board;

  // The size is a constructor argument, so one test can build a large and a small league side by
  // side. The bulletins are already written when the constructor returns; the tests only read the
  // files.
  explicit LeagueBulletins(std::size_t worlds)
      : board(testing::sampleBoard(worlds, [](std::size_t i) { return "Board " + std::to_string(i + 1); })) {
    writeNewGame(game.path(), 1234);
    state.directory = game.path();
    league::LeagueState league;
    for (std::size_t i = 0; i < worlds; ++i) {
      std::vector<league::ReportNation> nations(20);
      for (std::size_t n = 0; n < nations.size(); ++n) {
        nations[n].name = "Nation " + std::to_string(i + 1) + "-" + std::to_string(n + 1);
        // The last nation of the last world is the richest: with 500 worlds, i = 499 and n = 19
        // give 500,019.
        nations[n].worth = static_cast<long long>(1000 * (i + 1) + n);
      }
      // One ruler for each world makes the ruler count equal the world count, well apart from the
      // nation count.
      nations[0].ruler = "Ruler";
      testing::putReport(league, testing::sampleReport(testing::worldTag(i), "2027-01-02", 3, 2027, nations));
    }
    // The reports reach the bulletins only through this file in the game directory. The stream is
    // a temporary, closed at the end of the statement, so the text is on disk before the next line
    // runs.
    std::ofstream(game.path() / kLeagueStateFile, std::ios::binary) << league::leagueStateText(league);
    writeBulletins(state, out.path(), {"Night Owl", ""}, clock, &board);
  }
  std::string status() { return fileText(out.path() / kStatusBulletinText); }
  std::string page() { return fileText(out.path() / kWorldPageFile); }
};

// Worth falls as the rank number rises, so nations 20 down to 11 of world 500 fill the ten places.
constexpr const char* kTopOf500 =
    "\r\n"
    "League ATLAS: The Atlas League\r\n"
    "10,000 nations on 500 worlds (500 reported), 500 with a ruler.\r\n"
    "    # Nation                    Board                                     Worth\r\n"
    "    1 Nation 500-20             Board 500                               500,019\r\n"
    "    2 Nation 500-19             Board 500                               500,018\r\n"
    "    3 Nation 500-18             Board 500                               500,017\r\n"
    "    4 Nation 500-17             Board 500                               500,016\r\n"
    "    5 Nation 500-16             Board 500                               500,015\r\n"
    "    6 Nation 500-15             Board 500                               500,014\r\n"
    "    7 Nation 500-14             Board 500                               500,013\r\n"
    "    8 Nation 500-13             Board 500                               500,012\r\n"
    "    9 Nation 500-12             Board 500                               500,011\r\n"
    "   10 Nation 500-11             Board 500                               500,010\r\n";

TEST(LeagueBulletins, TheStatusBulletinEndsWithTheTopOfTheLeague) {
  LeagueBulletins big(500);
  const std::string text = big.status();
  // On failure only the last 2000 characters are shown; the size check keeps the subtraction from
  // wrapping on a shorter text.
  EXPECT_TRUE(text.ends_with(kTopOf500)) << text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
  // As many lines as a league of two worlds gives.
  LeagueBulletins small(2);
  // Two worlds already hold 40 nations, enough to fill all ten places, so the line counts can
  // match.
  EXPECT_EQ(countOf(text, "\r\n"), countOf(small.status(), "\r\n"));
  EXPECT_NE(small.status().find("\r\n40 nations on 2 worlds (2 reported), 2 with a ruler.\r\n"), std::string::npos);
  // The richest nation of world 499 is worth 499,019, below the tenth place at 500,010.
  EXPECT_EQ(text.find("Nation 499-"), std::string::npos);
}

// The title bright, the counts in the text's colour, the heading as the
// other headings, the nations as the other tables.
TEST(LeagueBulletins, TheAnsiStatusBulletinColoursTheTopOfTheLeague) {
  LeagueBulletins big(500);
  const std::string ansi = fileText(big.out.path() / kStatusBulletinAnsi);
  // Each search spans a line end, so it also pins the colour change to the start of the next line.
  EXPECT_NE(ansi.find(ansiForeground(14) + "League ATLAS: The Atlas League\r\n" + ansiForeground(7) + "10,000 nations"),
            std::string::npos);
  EXPECT_NE(ansi.find("with a ruler.\r\n" + ansiForeground(11) + "    # Nation "), std::string::npos);
  EXPECT_NE(ansi.find("Worth\r\n" + ansiForeground(10) + "    1 Nation 500-20 "), std::string::npos);
  // Colour sequences may add bytes but no lines.
  EXPECT_EQ(countOf(ansi, "\r\n"), countOf(big.status(), "\r\n"));
}

TEST(LeagueBulletins, TheWorldPageShowsTheTopTenAndTheCounts) {
  LeagueBulletins big(500);
  const std::string page = big.page();
  const std::size_t table = page.find("<table class=\"league\">");
  // Must stop the test here: substr throws when its start is npos.
  ASSERT_NE(table, std::string::npos) << page;
  const std::string league = page.substr(table, page.find("</table>", table) - table);
  EXPECT_EQ(countOf(league, "<tr"), 11u);  // the heading and ten nations
  EXPECT_NE(page.find("<p class=\"counts\">10,000 nations on 500 worlds (500 reported), 500 with a ruler.</p>"),
            std::string::npos);
  EXPECT_NE(league.find("<td class=\"name\">Nation 500-20</td><td class=\"name\"><span class=\"label\">on </span>"
                        "Board 500</td><td class=\"n\"><span class=\"label\">Worth </span>500,019</td></tr>"),
            std::string::npos)
      << league;
  // Nation 500-10, worth 500,009, is eleventh and so the first one left out.
  EXPECT_EQ(league.find("500-10<"), std::string::npos);
}

}  // namespace
}  // namespace realm
