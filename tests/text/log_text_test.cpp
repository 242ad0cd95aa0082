// A log line shows any text as plain printable UTF-8 on one line.

#include "text/log_text.hpp"

#include <gtest/gtest.h>

namespace realm {
namespace {

// In the expected column a control character becomes one "?", even a C1 control written in two
// bytes, while each byte of an ill-formed sequence becomes its own U+FFFD (EF BF BD): the cut E2
// 94 gives two. Literals are split after some hex escapes because a following hex digit would be
// read as part of the escape, and the NUL case passes its length since a plain literal would end
// there.
TEST(LogText, EveryTextBecomesPrintableUtf8) {
  struct Case {
    const char* what;
    std::string text;
    std::string shown;
  } const kCases[] = {
      {"plain", "toss: applied 3 packet(s)", "toss: applied 3 packet(s)"},
      {"well-formed UTF-8 kept", "Caf\xc3\xa9 \xe2\x94\x9c \xf0\x9f\x98\x80", "Caf\xc3\xa9 \xe2\x94\x9c \xf0\x9f\x98\x80"},
      {"ESC, a line break and a bell", "a\x1b[2Jb\r\nc\x07", "a?[2Jb??c?"},
      {"DEL", "a\x7f" "b", "a?b"},
      {"C1 controls: CSI U+009B and OSC U+009D", "x\xc2\x9b" "31m\xc2\x9d" "0;t\xc2\x9c", "x?31m?0;t?"},
      {"a lone continuation byte", "a\x80" "b", "a\xef\xbf\xbd" "b"},
      {"a code page 437 byte, no UTF-8", "J\x9bRG", "J\xef\xbf\xbdRG"},
      {"a sequence cut at the end", "end\xe2\x94", "end\xef\xbf\xbd\xef\xbf\xbd"},
      {"an overlong ESC", "\xe0\x80\x9b[2J", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd[2J"},
      {"an overlong slash", "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
      {"a surrogate", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"a byte no UTF-8 has", "\xff", "\xef\xbf\xbd"},
      {"NUL", std::string("a\0b", 3), "a?b"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(printableLogText(c.text), c.shown);
    // Checks the result itself, so a mistake in the expected column cannot let malformed output
    // pass.
    EXPECT_TRUE(isWellFormedUtf8(printableLogText(c.text)));
  }
}

}  // namespace
}  // namespace realm
