/*
 * Converts texts between the game's code page 437 and the UTF-8 of packets, one character at a
 * time. Going out, each byte maps on its own. Coming in, nextCodePoint decodes a character and
 * fromWireText drops it, maps it to one byte or puts "?".
 */
#include "league/wire_text.hpp"

#include "platform/pc/cp437.hpp"

namespace realm::league {

std::string toWireText(std::string_view cp437) {
  std::string out;
  for (char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) continue;
    out += byte < 128 ? std::string(1, c) : std::string(cp437Utf8(byte));
  }
  return out;
}

namespace {

// The next code point of `text` from `at`, or U+FFFD for a broken sequence
// (one byte is consumed then).
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  int more = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
  if (more < 0) return 0xFFFD;
  // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 following bytes. C3 A9 gives 3,
  // then 3 * 64 + 41 = 233, U+00E9.
  char32_t point = lead & (0x3F >> more);
  std::size_t end = at + static_cast<std::size_t>(more);
  if (end > text.size()) return 0xFFFD;
  for (std::size_t i = at; i < end; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0xFFFD;
    point = (point << 6) | (next & 0x3F);
  }
  // `at` passes the following bytes only here, so after a broken sequence decoding resumes right
  // behind its lead byte.
  at = end;
  return point;
}

}  // namespace

std::string fromWireText(std::string_view utf8, std::size_t width) {
  std::string out;
  std::size_t at = 0;
  // The width is measured on the output, so dropped characters use none of it.
  while (at < utf8.size() && out.size() < width) {
    const char32_t point = nextCodePoint(utf8, at);
    if (point == 0xFFFD || point < 32 || (point >= 127 && point < 160)) continue;
    if (point < 127) {
      out += static_cast<char>(point);
    } else if (std::optional<unsigned char> byte = cp437HighByte(point)) {
      out += static_cast<char>(*byte);
    } else {
      out += '?';
    }
  }
  return out;
}

}  // namespace realm::league
