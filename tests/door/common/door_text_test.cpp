#include "door/common/door_text.hpp"

#include <gtest/gtest.h>

namespace realm {
namespace {

TEST(SplitTextLines, LineEndsAndTheEndOfFileMark) {
  struct Row {
    const char* bytes;
    std::vector<std::string> lines;
  };
  const Row kRows[] = {
      {"a\r\nb\r\n", {"a", "b"}},        // CR LF
      {"a\nb", {"a", "b"}},              // LF alone, last line without an end
      {"a\r\n\r\nc\r\n", {"a", "", "c"}}, // an empty line in between
      {"a\r\nb\x1a" "c\r\n", {"a", "b"}}, // the text ends at Ctrl-Z
  };
  for (const Row& row : kRows) EXPECT_EQ(splitTextLines(row.bytes), row.lines) << row.bytes;
}

}  // namespace
}  // namespace realm
