#include "door/line/utf8_decoder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace realm {
namespace {

struct Decoded {
  std::string keys;
  bool pending = false;
};

Decoded decode(const std::string& bytes) {
  Utf8Decoder decoder;
  Decoded out;
  for (char c : bytes)
    if (std::optional<char> key = decoder.feed(c)) out.keys += *key;
  out.pending = decoder.pending();
  return out;
}

TEST(Utf8Decoder, TheCallersBytesAsCodePage437Keys) {
  struct Row {
    const char* what;
    std::string bytes;
    std::string keys;
    bool pending;  // part of a character waits for its rest
  };
  const Row kRows[] = {
      {"ASCII is itself", "Az~ 09", "Az~ 09", false},
      {"controls and escapes pass", "\x1b[A\r\x08\x7f", "\x1b[A\r\x08\x7f", false},
      {"an accented letter, two bytes", "Caf\xc3\xa9", "Caf\x82", false},
      {"capital C cedilla, the first of the upper half", "\xc3\x87", "\x80", false},
      {"a double line, three bytes", "\xe2\x95\x90", "\xcd", false},
      {"the full block", "\xe2\x96\x88", "\xdb", false},
      {"the no-break space is 255", "\xc2\xa0", "\xff", false},
      {"the euro sign has no PC form", "a\xe2\x82\xac" "b", "ab", false},
      {"an emoji, four bytes, has none", "a\xf0\x9f\x98\x80" "b", "ab", false},
      {"a combining accent has none: e stays e", "e\xcc\x81", "e", false},
      {"the note is the glyph of 13, yet no Enter", "\xe2\x99\xaa", "", false},
      {"the smiley is the glyph of 1, yet no Ctrl-A", "\xe2\x98\xba", "", false},
      {"the house is the glyph of 127, yet no backspace", "\xe2\x8c\x82", "", false},
      {"a lone lead byte, then an ASCII key: the key", "\xc3" "a", "a", false},
      {"a lead byte cut short by Enter: Enter", "\xe2\x95\r", "\r", false},
      {"a lead byte cut short by another character", "\xc3\xc3\xa9", "\x82", false},
      {"a stray continuation byte", "\xa9" "a", "a", false},
      {"a lead byte at the end waits", "ok\xc3", "ok", true},
      {"two of three bytes wait", "\xe2\x95", "", true},
      {"an overlong slash", "\xc0\xaf" "a", "a", false},
      {"an overlong three-byte form", "\xe0\x80\xaf" "a", "a", false},
      {"a surrogate", "\xed\xa0\x80" "a", "a", false},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80" "a", "a", false},
      {"bytes that never start a character", "\xf5\xff\xfe" "a", "a", false},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    const Decoded decoded = decode(row.bytes);
    EXPECT_EQ(decoded.keys, row.keys);
    EXPECT_EQ(decoded.pending, row.pending);
  }
}

TEST(Utf8Decoder, EveryPcCharacterOfTheUpperHalfComesBack) {
  // What the door sends for a byte, typed back, is that byte.
  const char* kUpperHalfRows[] = {
      "ÇüéâäàåçêëèïîìÄÅ", "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ", "áíóúñÑªº¿⌐¬½¼¡«»", "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
      "└┴┬├─┼╞╟╚╔╩╦╠═╬╧", "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀", "αßΓπΣσµτΦΘΩδ∞φε∩", "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0",
  };
  std::string expected;
  std::string typed;
  for (int b = 128; b < 256; ++b) expected += static_cast<char>(b);
  for (const char* row : kUpperHalfRows) typed += row;
  EXPECT_EQ(decode(typed).keys, expected);
}

}  // namespace
}  // namespace realm
