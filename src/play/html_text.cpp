#include "play/html_text.hpp"

#include "platform/pc/cp437.hpp"

namespace realm {

namespace {

constexpr std::string_view kReplacement = "\xef\xbf\xbd";  // U+FFFD

// Escapes well-formed UTF-8.
std::string escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        // Control characters have no place in a page.
        out += static_cast<unsigned char>(c) < 32 || c == '\x7f' ? ' ' : c;
    }
  }
  return out;
}

// The length of the well-formed character at the start of `text`, or 0
// (a stray continuation byte, an overlong form, a surrogate, a code point
// beyond U+10FFFF, a character cut short).
std::size_t characterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

}  // namespace

std::string htmlFromCp437(std::string_view text) { return escape(cp437HighToUtf8(text)); }

std::string htmlFromUtf8(std::string_view text) {
  std::string wellFormed;
  wellFormed.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = characterLength(text);
    // The C1 controls (U+0080..U+009F) are controls too.
    const bool c1Control = length == 2 && text[0] == '\xc2' && static_cast<unsigned char>(text[1]) < 0xA0;
    if (length == 0)
      wellFormed += kReplacement;
    else if (c1Control)
      wellFormed += ' ';
    else
      wellFormed += text.substr(0, length);
    text.remove_prefix(length == 0 ? 1 : length);
  }
  return escape(wellFormed);
}

}  // namespace realm
