#include "platform/pc/cp437.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace realm {
namespace {

// Sixteen bytes starting at `first`, translated one by one.
std::string row(unsigned first) {
  std::string out;
  for (unsigned b = first; b < first + 16; ++b) out += cp437Utf8(static_cast<unsigned char>(b));
  return out;
}

TEST(Cp437, BoxDrawingRows) {
  struct Case {
    unsigned first;
    const char* glyphs;
  };
  const Case cases[] = {
      {0xB0, "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"},  // shades, then single and double lines
      {0xC0, "└┴┬├─┼╞╟╚╔╩╦╠═╬╧"},  // corners, tees and crosses
      {0xD0, "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"},  // the last mixed lines, then the blocks
  };
  for (const Case& c : cases) EXPECT_EQ(row(c.first), c.glyphs) << std::hex << c.first;
}

TEST(Cp437, OtherRowsOfTheUpperHalf) {
  struct Case {
    unsigned first;
    const char* glyphs;
  };
  const Case cases[] = {
      {0x80, "ÇüéâäàåçêëèïîìÄÅ"},  // accented letters
      {0x90, "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"},  // more letters and currencies
      {0xA0, "áíóúñÑªº¿⌐¬½¼¡«»"},  // letters and punctuation
      {0xE0, "αßΓπΣσµτΦΘΩδ∞φε∩"},  // Greek and mathematics
      {0xF0, "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0"},  // ends with the no-break space
  };
  for (const Case& c : cases) EXPECT_EQ(row(c.first), c.glyphs) << std::hex << c.first;
}

TEST(Cp437, ControlRangeShowsThePcGlyphs) {
  EXPECT_EQ(row(0x00), " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼");  // 0 is a blank
  EXPECT_EQ(row(0x10), "►◄↕‼¶§▬↨↑↓→←∟↔▲▼");
  EXPECT_EQ(cp437Utf8(0x7F), "⌂");
}

TEST(Cp437, CodePointsAndUtf8Lengths) {
  struct Case {
    unsigned char byte;
    char32_t codePoint;
    std::string utf8;
  };
  const Case cases[] = {
      {'A', U'A', "A"},                   // ASCII is itself, one byte
      {0x20, U' ', " "},                  // the blank
      {0x7E, U'~', "~"},                  // the last ASCII glyph
      {0x82, U'\u00E9', "\xC3\xA9"},      // two bytes
      {0xCD, U'\u2550', "\xE2\x95\x90"},  // three bytes
      {0x01, U'\u263A', "\xE2\x98\xBA"},  // a control code's picture
      {0xFF, U'\u00A0', "\xC2\xA0"},      // the last byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437CodePoint(c.byte), c.codePoint) << int(c.byte);
    EXPECT_EQ(cp437Utf8(c.byte), c.utf8) << int(c.byte);
  }
}

TEST(Cp437, WholeTexts) {
  // A framed word as the local screen holds it.
  const std::string framed = "\xC9\xCD\xBB\r\n\xBA" "A\xBA";
  EXPECT_EQ(cp437ToUtf8(framed), "╔═╗♪◙║A║");
  // For a caller: only the high bytes change; CR LF and an escape sequence
  // keep working.
  const std::string coloured = "\x1B[01;33m\xDB\xB1 ok\r\n";
  EXPECT_EQ(cp437HighToUtf8(coloured), "\x1B[01;33m█▒ ok\r\n");
  EXPECT_EQ(cp437ToUtf8(""), "");
}

TEST(Cp437, HighByteOfACodePoint) {
  // Every glyph of the upper half leads back to its byte.
  for (unsigned b = 128; b < 256; ++b)
    EXPECT_EQ(cp437HighByte(cp437CodePoint(static_cast<unsigned char>(b))), b) << b;
  struct Case {
    char32_t codePoint;
    std::optional<unsigned char> byte;
  };
  const Case cases[] = {
      {U'\u00E9', 0x82},          // é
      {U'\u2550', 0xCD},          // ═
      {U'\u00A0', 0xFF},          // the no-break space
      {U'A', std::nullopt},        // ASCII is not the upper half
      {U'\u266A', std::nullopt},  // the note is the glyph of 13, a control code
      {U'\u2302', std::nullopt},  // the house is the glyph of 127
      {U'\u20AC', std::nullopt},  // the euro sign: no PC glyph
  };
  for (const Case& c : cases)
    EXPECT_EQ(cp437HighByte(c.codePoint), c.byte) << std::hex << static_cast<unsigned>(c.codePoint);
}

}  // namespace
}  // namespace realm
