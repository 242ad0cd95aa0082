/*
 * Translates code page 437 bytes to Unicode code points and UTF-8, and code points back to bytes
 * of the upper half. Two glyph tables and the plain ASCII range meet in codePoint(), whose results
 * are encoded once, at compile time, into a table of 256 entries. The text functions then append
 * one table entry per byte, while the way back searches the upper glyph table directly.
 */
#include "platform/pc/cp437.hpp"

#include <array>
#include <cstdint>

namespace realm {

namespace {

// Code points of the glyphs for bytes 0..31, 127 and 128..255; 32..126 are
// ASCII and filled in below.
constexpr std::array<char32_t, 32> kControlGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00-07
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08-0F
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10-17
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18-1F
};

constexpr char32_t kHouse = 0x2302;  // 7F

constexpr std::array<char32_t, 128> kHighGlyphs = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80-87
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88-8F
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90-97
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98-9F
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0-A7
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8-AF
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0-B7 shades, box drawing
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8-BF
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0-C7
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8-CF
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0-D7
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8-DF blocks
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0-E7 Greek, mathematics
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8-EF
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0-F7
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8-FF
};

// The byte must be below 256, since the array index is not checked; both callers keep to that. The
// upper table starts at byte 128, so byte 225 (E1h) reads entry 97, U+00DF.
constexpr char32_t codePoint(unsigned byte) {
  if (byte < 32) return kControlGlyphs[byte];
  if (byte < 127) return byte;
  if (byte == 127) return kHouse;
  return kHighGlyphs[byte - 128];
}

// One glyph in UTF-8: up to three bytes (every code point here is below
// U+10000) and its length.
struct Utf8Glyph {
  std::array<char, 3> bytes{};
  std::uint8_t size = 0;
};

// Picks the shortest UTF-8 form. U+00E9 takes two bytes, C3 A9; the house U+2302 takes three: E2
// from its top four bits, 8C from the middle six, 82 from the low six.
constexpr Utf8Glyph encode(char32_t cp) {
  Utf8Glyph g;
  if (cp < 0x80) {
    g.bytes[0] = static_cast<char>(cp);
    g.size = 1;
  } else if (cp < 0x800) {
    g.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
    g.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
    g.size = 2;
  } else {
    g.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
    g.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    g.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
    g.size = 3;
  }
  return g;
}

constexpr std::array<Utf8Glyph, 256> makeUtf8Table() {
  std::array<Utf8Glyph, 256> table{};
  for (unsigned b = 0; b < 256; ++b) table[b] = encode(codePoint(b));
  return table;
}

constexpr std::array<Utf8Glyph, 256> kUtf8 = makeUtf8Table();

}  // namespace

char32_t cp437CodePoint(unsigned char byte) { return codePoint(byte); }

std::string_view cp437Utf8(unsigned char byte) {
  // A reference, not a copy: the returned view points into the static table and so stays valid for
  // the whole run. It has no terminating zero, as a three-byte glyph fills its array.
  const Utf8Glyph& g = kUtf8[byte];
  return std::string_view(g.bytes.data(), g.size);
}

// A linear search over 128 entries. U+00E9 is found at index 2 and gives 130; ASCII characters and
// the house (127) are not in this table and give none.
std::optional<unsigned char> cp437HighByte(char32_t codePoint) {
  for (unsigned i = 0; i < kHighGlyphs.size(); ++i)
    if (kHighGlyphs[i] == codePoint) return static_cast<unsigned char>(128 + i);
  return std::nullopt;
}

std::string cp437ToUtf8(std::string_view text) {
  std::string out;
  // A lower bound, since each glyph takes at least one byte; the string grows when glyphs need two
  // or three.
  out.reserve(text.size());
  for (char c : text) out += cp437Utf8(static_cast<unsigned char>(c));
  return out;
}

std::string cp437HighToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, byte 130 would be negative and pass the test below as if it were
    // ASCII.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 128) {
      out += c;
    } else {
      out += cp437Utf8(byte);
    }
  }
  return out;
}

}  // namespace realm
