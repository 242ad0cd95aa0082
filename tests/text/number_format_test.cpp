#include "text/number_format.hpp"

#include <gtest/gtest.h>

namespace realm {
namespace {

TEST(FormatNumber, RoundsGroupsAndPads) {
  struct Case {
    double value;
    int width;
    const char* text;
  };
  const Case cases[] = {
      {999, 0, "999"},                // three digits
      {1000, 0, "1000"},              // four characters take no separator
      {10000, 0, "10,000"},           // five digits do
      {3000000, 0, "3,000,000"},      // two separators
      {20000000, 0, "20,000,000"},    // a group of two in front
      {-2500, 0, "-2,500"},           // the sign counts as a character
      {-999, 0, "-999"},              // four characters with the sign
      {-100000, 0, "-100,000"},       // no comma between the sign and the digits
      {0, 5, "    0"},                // padded to the width
      {12345, 3, "12,345"},           // wider than the width: unchanged
      {2.5, 0, "3"},                  // halves away from zero
      {-2.5, 0, "-3"},                // also below zero
      {2.4999, 0, "2"},               // below a half rounds down
      {-0.4, 0, "0"},                 // a negative value that rounds to zero prints 0
      {1e15, 0, "1,000,000,000,000,000"},  // far beyond an int
  };
  for (const Case& c : cases) EXPECT_EQ(formatNumber(c.value, c.width), c.text) << c.value;
}

TEST(PadLeft, FillsWithBlanksInFront) {
  EXPECT_EQ(padLeft("ab", 5), "   ab");
  EXPECT_EQ(padLeft("abcde", 5), "abcde");
  EXPECT_EQ(padLeft("abcdef", 3), "abcdef");
}

TEST(TwoDigits, CutsOrFillsToTwo) {
  EXPECT_EQ(twoDigits("1991"), "91");
  EXPECT_EQ(twoDigits("7"), "07");
  EXPECT_EQ(twoDigits("12"), "12");
}

TEST(MonthIndex, MatchesUpperCaseNamesExactly) {
  EXPECT_EQ(monthIndex("JAN"), 1);
  EXPECT_EQ(monthIndex("MAR"), 3);
  EXPECT_EQ(monthIndex("DEC"), 12);
  EXPECT_EQ(monthIndex("Mar"), 0);   // not upper case
  EXPECT_EQ(monthIndex("MA"), 0);    // not a whole name
  EXPECT_EQ(monthIndex(""), 0);
}

TEST(UpperCase, ChangesOnlyLetters) { EXPECT_EQ(upperCase("feb 1-z{"), "FEB 1-Z{"); }

}  // namespace
}  // namespace realm
