#include "console/sysop_word.hpp"

#include <gtest/gtest.h>

namespace realm {
namespace {

TEST(SysopWordFrom, AcceptsExactlySixCapitalLetters) {
  struct Case {
    const char* value;
    const char* word;
  };
  const Case cases[] = {
      {"ZXCVBN", "ZXCVBN"},   // six capitals: the word
      {"zxcvbn", ""},         // lower case is not taken (answers are upper-cased)
      {"ZXCVB", ""},          // five letters
      {"ZXCVBNM", ""},        // seven letters
      {"ZXC1BN", ""},         // a digit
      {" ZXCVB", ""},         // a blank
      {"", ""},               // set but empty
      {"\xC4ZXCVB", ""},      // a byte above the capitals
  };
  for (const Case& c : cases) EXPECT_EQ(sysopWordFrom(c.value), c.word) << c.value;
  EXPECT_EQ(sysopWordFrom(nullptr), "");  // unset: off
}

}  // namespace
}  // namespace realm
