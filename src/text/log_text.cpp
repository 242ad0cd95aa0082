#include "text/log_text.hpp"

namespace realm {

Utf8Step nextUtf8(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    ++at;
    return {.wellFormed = true, .point = lead};
  }
  // The lead byte gives the length and the smallest and largest second
  // byte that make a sequence of that length no overlong form, no
  // surrogate and no code point past U+10FFFF.
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead == 0xE0) length = 3, low = 0xA0;
  else if (lead == 0xED) length = 3, high = 0x9F;
  else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
  else if (lead == 0xF0) length = 4, low = 0x90;
  else if (lead == 0xF4) length = 4, high = 0x8F;
  else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
  if (length == 0 || at + length > text.size()) return {};
  char32_t point = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    const unsigned char least = i == 1 ? low : 0x80, most = i == 1 ? high : 0xBF;
    if (next < least || next > most) return {};
    point = (point << 6) | (next & 0x3F);
  }
  at += length;
  return {.wellFormed = true, .point = point};
}

bool isWellFormedUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();)
    if (!nextUtf8(text, at).wellFormed) return false;
  return true;
}

std::string printableLogText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t from = at;
    const Utf8Step step = nextUtf8(text, at);
    if (!step.wellFormed) {
      out += "\xEF\xBF\xBD";  // U+FFFD, for the one byte
      ++at;
    } else if (step.point < 0x20 || (step.point >= 0x7F && step.point < 0xA0)) {
      out += '?';
    } else {
      out.append(text.substr(from, at - from));
    }
  }
  return out;
}

}  // namespace realm
