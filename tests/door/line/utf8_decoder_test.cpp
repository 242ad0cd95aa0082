#include "door/line/utf8_decoder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace realm {
namespace {

struct Decoded {
  std::string keys;
  bool pending = false;
  std::string waits;  // after each byte: '+' while part of a character waits, '.' when none does
};

Decoded decode(const std::string& bytes) {
  Utf8Decoder decoder;
  Decoded out;
  for (char c : bytes) {
    if (std::optional<char> key = decoder.feed(c)) out.keys += *key;
    out.waits += decoder.pending() ? '+' : '.';
  }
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

// --utf8=input: what is no PC character's UTF-8 is the code page 437 keys
// its bytes are, so a caller of either kind is read right.
TEST(Utf8Decoder, WithTheCodePage437FallbackWhatIsNoPcCharacterIsItsOwnBytes) {
  struct Row {
    const char* what;
    std::string bytes;
    std::string keys;
  };
  const Row kRows[] = {
      {"UTF-8 for a PC character", "Caf\xc3\xa9", "Caf\x82"},
      {"code page 437 for it", "Caf\x82", "Caf\x82"},
      {"a code page 437 lead byte broken by a key", "\xc9" "a", "\xc9" "a"},
      {"two code page 437 lead bytes and a key", "\xc9\xcd" "a", "\xc9\xcd" "a"},
      {"good UTF-8 for no PC character", "\xc9\x82", "\xc9\x82"},
      {"an emoji", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"an overlong form", "\xc0\xaf", "\xc0\xaf"},
      {"a stray continuation byte", "\xa9" "a", "\xa9" "a"},
      {"cut short by Enter", "\xe2\x95\r", "\xe2\x95\r"},
      {"a lead byte then UTF-8", "\xcd\xc3\xa9", "\xcd\x82"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    Utf8Decoder decoder(Utf8Fallback::cp437);
    std::string keys;
    for (char c : row.bytes) decoder.feed(c, keys);
    EXPECT_EQ(keys, row.keys);
    EXPECT_FALSE(decoder.pending());
  }
}

// A lead byte waits for the next; the first byte outside the range its
// form may take is refused, and from then on nothing waits. C0 and C1 are
// no lead at all. The lowest and highest characters a form holds are taken
// whole. U+0800, U+10000 and U+D7FF have no PC form: no key either.
TEST(Utf8Decoder, OverlongFormsAndSurrogatesAreRefusedAtTheirFirstWrongByte) {
  struct Row {
    const char* what;
    std::string bytes;
    std::string keys;
    std::string waits;
  };
  const Row kRows[] = {
      // Two bytes: C0 and C1 could only spell U+0000..U+007F again.
      {"C0 starts nothing, its 80 is a stray", "\xc0\x80" "a", "a", "..."},
      {"C1 starts nothing, its BF is a stray", "\xc1\xbf" "a", "a", "..."},
      {"C1 81, an overlong A, is no A", "\xc1\x81", "", ".."},
      {"C2 is the lowest lead of two bytes", "\xc2\xa0", "\xff", "+."},
      // Three bytes: E0 takes A0..BF, below it U+0000..U+07FF again.
      {"E0 80 80", "\xe0\x80\x80" "a", "a", "+..."},
      {"E0 9F BF, the highest overlong", "\xe0\x9f\xbf" "a", "a", "+..."},
      {"E0 83 87, an overlong C cedilla, is no key", "\xe0\x83\x87", "", "+.."},
      {"E0 A0 80, U+0800, the lowest of three bytes", "\xe0\xa0\x80" "a", "a", "++.."},
      {"E0 A0 then Enter: Enter", "\xe0\xa0\r", "\r", "++."},
      // Four bytes: F0 takes 90..BF, below it U+0000..U+FFFF again.
      {"F0 80 80 80", "\xf0\x80\x80\x80" "a", "a", "+...."},
      {"F0 8F BF BF, the highest overlong", "\xf0\x8f\xbf\xbf" "a", "a", "+...."},
      {"F0 80 83 87, an overlong C cedilla, is no key", "\xf0\x80\x83\x87", "", "+..."},
      {"F0 90 80 80, U+10000, the lowest of four bytes", "\xf0\x90\x80\x80" "a", "a", "+++.."},
      // Surrogates: ED takes 80..9F, above it U+D800..U+DFFF.
      {"ED A0 80, the first surrogate", "\xed\xa0\x80" "a", "a", "+..."},
      {"ED BF BF, the last surrogate", "\xed\xbf\xbf" "a", "a", "+..."},
      {"ED 9F BF, U+D7FF, just below them", "\xed\x9f\xbf" "a", "a", "++.."},
      // What follows a refused byte is decoded afresh.
      {"a refused form, then a whole character", "\xe0\x80\xc3\xa9", "\x82", "+.+."},
      {"a refused form, then an ASCII key", "\xed\xa0" "b", "b", "+.."},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    const Decoded decoded = decode(row.bytes);
    EXPECT_EQ(decoded.keys, row.keys);
    EXPECT_EQ(decoded.waits, row.waits);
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
