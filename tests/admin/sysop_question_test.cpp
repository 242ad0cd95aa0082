// The question on standard input's terminal: the line typed, and no answer
// at the end of input, after the wait or from no terminal.
#include "admin/sysop_question.hpp"

#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>

#include "support/caller_line.hpp"

namespace realm::admin {
namespace {

// A pipe the answer is written into before the question is asked.
struct TypedAnswer {
  testing::Descriptor reading;
  testing::Descriptor writing;
  explicit TypedAnswer(const std::string& typed, bool thenEnd = true) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    reading.reset(ends[0]);
    writing.reset(ends[1]);
    EXPECT_EQ(::write(writing.get(), typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    if (thenEnd) writing.reset();
  }
};

TEST(TerminalQuestion, GivesTheLineTypedAndNothingWithoutOne) {
  const struct {
    const char* label;
    std::string typed;
    bool thenEnd;
    std::optional<std::string> answer;
  } kCases[] = {
      {"y", "y\n", true, "y"},
      {"the first line only", "no\ny\n", true, "no"},
      {"an empty line", "\n", true, ""},
      {"the end of input", "", true, std::nullopt},
      {"a line never ended", "y", true, std::nullopt},
      {"nothing typed in the wait", "", false, std::nullopt},
      {"a line typed before the wait ran out", "y\n", false, "y"},
      {"a line cut short in the wait", "ye", false, std::nullopt},
      {"a long line's first 80 characters", std::string(60000, 'y') + "\n", true, std::string(80, 'y')},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    TypedAnswer typed(c.typed, c.thenEnd);
    std::ostringstream shown;
    // Without the end of input, the wait is over at once.
    TerminalQuestion question(typed.reading.get(), shown, c.thenEnd ? 30000 : 0);
    EXPECT_EQ(question.ask("Go? [y/N] "), c.answer);
    EXPECT_EQ(shown.str(), c.answer ? "Go? [y/N] " : "Go? [y/N] \n");
    EXPECT_FALSE(question.answerable());  // a pipe is no terminal
  }
}

TEST(TerminalQuestion, OnlyYAndYesSayYes) {
  for (const char* yes : {"y", "Y", "yes", "YES", "Yes", " y ", "y\r"}) EXPECT_TRUE(saysYes(yes)) << yes;
  for (const char* no : {"", "n", "no", "yess", "ye", "yy", "ja", "y y", "1"}) EXPECT_FALSE(saysYes(no)) << no;
}

}  // namespace
}  // namespace realm::admin
