/*
 * Checks the two converters that turn text into markup-safe UTF-8, one reading UTF-8 and the other
 * code page 437. A table of inputs and exact outputs drives the first, and one mixed string the
 * second.
 */
#include "play/html_text.hpp"

#include <gtest/gtest.h>

namespace realm {
namespace {

TEST(HtmlFromUtf8, WellFormedCharactersStayAndEveryOtherByteShowsAsTheReplacementCharacter) {
  struct Row {
    const char* what;
    std::string text;
    std::string html;
  };
  // A bad sequence yields one U+FFFD (EF BF BD) per byte, not one per sequence: E2 82 at the end
  // gives two. Blanks go by character, so C2 9B becomes a single blank.
  const Row kRows[] = {
      {"plain text", "telnet bbs.example.org 2323", "telnet bbs.example.org 2323"},
      {"the markup characters", "<a href='x'>&\"</a>", "&lt;a href=&#39;x&#39;&gt;&amp;&quot;&lt;/a&gt;"},
      {"two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb2", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb2"},
      {"a stray continuation byte", "a\x80z", "a\xef\xbf\xbdz"},
      {"a character cut short at the end", "a\xe2\x82", "a\xef\xbf\xbd\xef\xbf\xbd"},
      {"a lead byte followed by ASCII", "\xc3z", "\xef\xbf\xbdz"},
      {"an overlong slash", "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
      {"an overlong three-byte form", "\xe0\x80\xaf", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"a surrogate", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"the last code point", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
      {"a code page 437 byte", "Caf\x82", "Caf\xef\xbf\xbd"},
      {"controls, C1 controls and DEL are blanks", "a\tb\x1b[1m\xc2\x9b\x7f", "a b [1m  "},
  };
  for (const Row& row : kRows) EXPECT_EQ(htmlFromUtf8(row.text), row.html) << row.what;
}

TEST(HtmlFromCp437, TheHighHalfBecomesUtf8AndControlsBlanks) {
  // Byte 82 becomes C3 A9, and CR, LF and DEL leave the three blanks at the end.
  EXPECT_EQ(htmlFromCp437("Caf\x82 & <\x93>\r\n\x7f"), "Caf\xc3\xa9 &amp; &lt;\xc3\xb4&gt;   ");
}

}  // namespace
}  // namespace realm
