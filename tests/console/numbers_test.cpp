#include "console/numbers.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/fixture.hpp"

namespace realm {
namespace {

using testing::TestGame;

const std::string kReask = "Numbers from 0 to 100 only (Q aborts):  ";

TEST(Labels, NameAndNumberRightAlignedIn29) {
  TestGame t(1);
  t.state.nation(7).setNationName("Avalon");
  EXPECT_EQ(nationLabel(t.state, 7), std::string(19, ' ') + "Avalon( 7)");
  EXPECT_EQ(regionLabel(t.state, 80), std::string(17, ' ') + "Region80(80)");
}

TEST(AskNumber, AnswersRangesAndReasks) {
  struct Case {
    const char* typed;
    double low, high;
    double result;
    bool aborted;
    const char* text;  // everything shown, the typed answers echoed
  };
  const Case cases[] = {
      // in range at once
      {"42\r", 0, 100, 42, false, "42\r\n"},
      // a fraction is cut toward zero
      {"12.9\r", 0, 100, 12, false, "12.9\r\n"},
      {"-3.7\r", -5, 5, -3, false, "-3.7\r\n"},
      // an exponent is a number
      {"1e2\r", 0, 100, 100, false, "1e2\r\n"},
      // out of range, then aborted: the re-ask line once, the old value kept
      {"150\rq\r", 0, 100, 7, true, "150\r\nNumbers from 0 to 100 only (Q aborts):  q\r\n"},
      // a separator makes the answer invalid
      {"1,000\r5\r", 0, 100, 5, false, "1,000\r\nNumbers from 0 to 100 only (Q aborts):  5\r\n"},
      // a number needs digits before its decimal point, and after it
      {".5\r5\r", 0, 100, 5, false, ".5\r\nNumbers from 0 to 100 only (Q aborts):  5\r\n"},
      {"-.5\r5\r", -5, 5, 5, false, "-.5\r\nNumbers from -5 to 5 only (Q aborts):  5\r\n"},
      {"5.\r5\r", 0, 100, 5, false, "5.\r\nNumbers from 0 to 100 only (Q aborts):  5\r\n"},
      {"5.e1\r5\r", 0, 100, 5, false, "5.e1\r\nNumbers from 0 to 100 only (Q aborts):  5\r\n"},
      {"0.5\r", 0, 100, 0, false, "0.5\r\n"},
      {"2.5e1\r", 0, 100, 25, false, "2.5e1\r\n"},
      // blanks too
      {" 5\r5\r", 0, 100, 5, false, " 5\r\nNumbers from 0 to 100 only (Q aborts):  5\r\n"},
      // an empty line is 0, which is out of range here
      {"\r3\r", 1, 10, 3, false, "\r\nNumbers from 1 to 10 only (Q aborts):  3\r\n"},
      // an empty line is 0, which is in range here
      {"\r", 0, 10, 0, false, "\r\n"},
      // the bounds are cut first; big bounds are shown with separators
      {"x\r9\r", 0.9, 12345.7, 9, false, "x\r\nNumbers from 0 to 12,345 only (Q aborts):  9\r\n"},
      // Q as the first character of a longer answer aborts
      {"Quit\r", 0, 100, 7, true, "Quit\r\n"},
  };
  for (const Case& c : cases) {
    TestGame t(1);
    t.terminal.type(c.typed);
    double value = 7;
    askNumber(t.game, value, c.low, c.high);
    EXPECT_EQ(value, c.result) << c.typed;
    EXPECT_EQ(t.game.commandAborted, c.aborted) << c.typed;
    EXPECT_EQ(t.terminal.text, c.text) << c.typed;
    EXPECT_EQ(t.terminal.keysLeft(), 0u) << c.typed;
  }
}

TEST(AskNumber, EqualBoundsPrintTheValueAndAskNothing) {
  TestGame t(1);
  double value = 7;
  askNumber(t.game, value, 0, 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(t.terminal.text, "0\r\n");
  EXPECT_FALSE(t.game.commandAborted);
}

TEST(AskNumber, ReaskLineIsAQuestionInColour7) {
  TestGame t(1);
  t.terminal.type("150\r50\r");
  double value = 0;
  askNumber(t.game, value, 0, 100);
  EXPECT_NE(t.terminal.output.find("{c7}" + kReask + "50"), std::string::npos) << t.terminal.output;
}

TEST(EstimateNumber, OffByTheDrawnPercentInTheDrawnDirection) {
  struct Case {
    double accuracy;
    double sign;   // real draw: below 0.5 is +
    int percent;   // whole-number draw
    int range;     // the range the whole number is drawn from
    double value;
    const char* text;
  };
  const Case cases[] = {
      {60, 0.3, 10, 40, 1000, "  1100"},   // 10 % up
      {60, 0.5, 39, 40, 1000, "   610"},   // 39 % down, the most accuracy 60 allows
      {99, 0.9, 0, 1, 12345, "12,345"},    // accuracy 99 is exact
      {50, 0.1, 33, 50, 7, "     9"},      // 7 + 2.31 cut to 9
      {0.4, 0.7, 99, 100, 500, "     5"},  // 100 - 0.4 rounds to 100
  };
  for (const Case& c : cases) {
    TestGame t(1);
    t.game.player().setIntelligenceAccuracy(c.accuracy);
    t.random.push(c.sign);
    t.random.push(c.percent);
    std::string shown = estimateNumber(t.game, c.value, c.value >= 10000 ? 0 : 6);
    EXPECT_EQ(shown, c.text) << c.accuracy;
    ASSERT_EQ(t.random.calls.size(), 2u);
    EXPECT_EQ(t.random.calls[0].kind, 'r');
    EXPECT_EQ(t.random.calls[1].kind, 'b');
    EXPECT_EQ(t.random.calls[1].n, c.range) << c.accuracy;
  }
}

TEST(EstimateNumber, AccuracyOf100DrawsFromAnEmptyRangeAndIsExact) {
  TestGame t(1);
  t.game.player().setIntelligenceAccuracy(100);
  t.random.push(0.9);  // the sign is still drawn
  EXPECT_EQ(estimateNumber(t.game, 4321, 0), "4321");
  EXPECT_EQ(t.random.left(), 0u);
}

TEST(TodayText, YearMonthDayInTwoDigitsEach) {
  struct Case {
    int year, month, day;
    const char* text;
  };
  const Case cases[] = {
      {1991, 7, 4, "91/07/04"},    // the 4th of July
      {2026, 12, 22, "26/12/22"},  // two-digit month and day
      {2005, 1, 31, "05/01/31"},   // a year ending in 05
  };
  for (const Case& c : cases) {
    testing::FakeClock clock;
    clock.date = {c.year, c.month, c.day};
    EXPECT_EQ(todayText(clock), c.text);
  }
}

}  // namespace
}  // namespace realm
