#include "door/line/utf8_decoder.hpp"

#include "platform/cp437.hpp"

namespace realm {

std::optional<char> Utf8Decoder::feed(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (left_ > 0) {
    if (byte >= low_ && byte <= high_) {
      value_ = (value_ << 6) | (byte & 0x3Fu);
      low_ = 0x80;
      high_ = 0xBF;
      if (--left_ > 0) return std::nullopt;
      if (std::optional<unsigned char> pc = cp437HighByte(value_)) return static_cast<char>(*pc);
      return std::nullopt;
    }
    left_ = 0;  // broken: the sequence is dropped and this byte starts afresh
  }
  if (byte < 0x80) return c;
  start(byte);
  return std::nullopt;
}

void Utf8Decoder::start(unsigned char byte) {
  low_ = 0x80;
  high_ = 0xBF;
  if (byte >= 0xC2 && byte <= 0xDF) {
    left_ = 1;
    value_ = byte & 0x1Fu;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    left_ = 2;
    value_ = byte & 0x0Fu;
    if (byte == 0xE0) low_ = 0xA0;   // below: an overlong form
    if (byte == 0xED) high_ = 0x9F;  // above: a surrogate
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    left_ = 3;
    value_ = byte & 0x07u;
    if (byte == 0xF0) low_ = 0x90;   // below: an overlong form
    if (byte == 0xF4) high_ = 0x8F;  // above: beyond U+10FFFF
  }
  // Anything else (a stray continuation byte, C0, C1, F5..FF) is no start.
}

}  // namespace realm
