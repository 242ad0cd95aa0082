#include "departments/civil/newspaper.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/fixture.hpp"
#include "world/side_stores.hpp"

namespace realm {
namespace {

const std::string kMonths = "JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC \r\n";

// It is March 2000; this year's paper has news in January and February and
// a heading for March; last year's paper (when made) has news in November.
struct Newspaper : ::testing::Test {
  testing::TestGame t{1};

  Newspaper() {
    t.state.world.setMonth(3);
    refreshGameDate(t.state);
  }
  void writeThisYear() {
    for (const char* line : {"Jan news", "FEB", "Feb news 1", "Feb news 2", "MAR"}) writeNews(t.state, line);
  }
  void writeLastYear() {
    std::filesystem::remove(t.state.file(kThisYearFile));
    startNewsMonth(t.state, 11);
    writeNews(t.state, "Nov news");
    startNewsMonth(t.state, 12);
    writeNews(t.state, "Dec news");
    startNewsYear(t.state);
    writeThisYear();
  }
  std::string read(const std::string& keys) {
    t.terminal.type(keys);
    readNewspaper(t.game);
    EXPECT_EQ(t.terminal.keysLeft(), 0u);
    return t.terminal.text;
  }
};

TEST_F(Newspaper, StartsAtTheLastMonthReadAndPrintsToTheEnd) {
  writeThisYear();
  t.game.player().setLastNewsMonth(2);
  EXPECT_EQ(read("t\r"),
            "It's MAR 2000\r\n"
            "[T]his year's paper or [L]ast year's? T\r\n" +
                kMonths +
                "Starting month [FEB] \r\n"
                "FEB\r\n"
                "Feb news 1\r\n"
                "Feb news 2\r\n"
                "MAR\r\n");
  EXPECT_EQ(t.terminal.clears, 1);
  EXPECT_EQ(t.game.player().lastNewsMonth(), 3);
  EXPECT_NE(t.terminal.output.find("{c4}Starting month [FEB] {c7}"), std::string::npos);
}

TEST_F(Newspaper, ChoosingTheStartingMonth) {
  struct Case {
    int lastRead;
    const char* answer;
    const char* echo;     // the answer as shown: in upper case
    const char* prompt;   // the default offered
    const char* heading;  // the month chosen
    const char* first;    // the first news line, or "" for none
  };
  const Case cases[] = {
      {11, "", "", "Starting month [JAN] ", "JAN", "Jan news"},     // read last year: January
      {3, "", "", "Starting month [MAR] ", "MAR", ""},              // this month: nothing yet
      {4, "", "", "Starting month [JAN] ", "JAN", "Jan news"},      // later than this month
      {1, "feb", "FEB", "Starting month [JAN] ", "FEB", "Feb news 1"},  // typed in lower case
      {1, "xyz", "XYZ", "Starting month [JAN] ", "JAN", "Jan news"},   // no month: the default
      {1, "FE", "FE", "Starting month [JAN] ", "JAN", "Jan news"},    // not a whole name
      {1, "APR", "APR", "Starting month [JAN] ", "APR", ""},           // not in the paper yet
  };
  for (const Case& c : cases) {
    testing::TestGame g(1);
    g.state.world.setMonth(3);
    refreshGameDate(g.state);
    for (const char* line : {"Jan news", "FEB", "Feb news 1", "Feb news 2", "MAR"}) writeNews(g.state, line);
    g.game.player().setLastNewsMonth(c.lastRead);
    g.terminal.type("T");
    g.terminal.typeLine(c.answer);
    readNewspaper(g.game);
    auto lines = g.terminal.lines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[3], c.prompt + std::string(c.echo)) << c.lastRead << c.answer;
    EXPECT_EQ(lines[4], c.heading) << c.lastRead << c.answer;
    EXPECT_EQ(lines[5], c.first) << c.lastRead << c.answer;
    EXPECT_EQ(g.game.player().lastNewsMonth(), 3) << c.lastRead << c.answer;
  }
}

// Mended: a ruler who has never read the paper (a new game sets 0), or
// whose record holds a month outside 1..12, is offered January.
TEST_F(Newspaper, MendedNeverReadStartsInJanuary) {
  writeThisYear();
  for (int lastRead : {0, -1, 13, 32767}) {
    t.terminal.clearRecord();
    t.game.player().setLastNewsMonth(lastRead);
    std::string text = read("T\r");
    EXPECT_TRUE(text.ends_with("Starting month [JAN] \r\nJAN\r\nJan news\r\nFEB\r\n"
                               "Feb news 1\r\nFeb news 2\r\nMAR\r\n"))
        << lastRead << text;
    EXPECT_EQ(t.game.player().lastNewsMonth(), 3) << lastRead;
  }
}

TEST_F(Newspaper, LastYearsPaper) {
  writeLastYear();
  t.game.player().setLastNewsMonth(11);
  std::string text = read("L\r");
  EXPECT_TRUE(text.ends_with("Starting month [JAN] \r\nJAN\r\n")) << text;  // no JAN in last year's paper

  t.terminal.clearRecord();
  t.game.player().setLastNewsMonth(3);
  text = read("LNOV\r");
  EXPECT_TRUE(text.ends_with("Starting month [MAR] NOV\r\nNOV\r\nNov news\r\nDEC\r\nDec news\r\n")) << text;
  EXPECT_EQ(t.game.player().lastNewsMonth(), 3);
}

// Mended: before the first new year there is no last year's paper; reading
// it shows an empty paper instead of stopping the program.
TEST_F(Newspaper, MendedMissingLastYearsPaperReadsAsEmpty) {
  ASSERT_FALSE(std::filesystem::exists(t.state.file(kLastYearFile)));
  t.game.player().setLastNewsMonth(1);
  std::string text = read("L\r");
  EXPECT_TRUE(text.ends_with("Starting month [JAN] \r\nJAN\r\n")) << text;
  EXPECT_EQ(t.game.player().lastNewsMonth(), 3);
}

TEST_F(Newspaper, LongPapersPauseInTheList) {
  for (int i = 1; i <= 30; ++i) writeNews(t.state, "story " + std::to_string(i));
  t.game.player().setLastNewsMonth(1);
  read("T\r");
  EXPECT_EQ(t.terminal.listLines, 30);  // every line after the heading is a list line
}

}  // namespace
}  // namespace realm
