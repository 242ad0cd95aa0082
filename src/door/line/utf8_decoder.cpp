#include "door/line/utf8_decoder.hpp"

#include "platform/pc/cp437.hpp"

namespace realm {

void Utf8Decoder::feed(char c, std::string& keys) {
  const auto byte = static_cast<unsigned char>(c);
  if (left_ > 0) {
    if (byte >= low_ && byte <= high_) {
      held_ += c;
      value_ = (value_ << 6) | (byte & 0x3Fu);
      low_ = 0x80;
      high_ = 0xBF;
      if (--left_ > 0) return;
      if (std::optional<unsigned char> pc = cp437HighByte(value_)) {
        keys += static_cast<char>(*pc);
        held_.clear();
      } else {
        giveUp(keys);
      }
      return;
    }
    left_ = 0;  // broken: the sequence makes no key and this byte starts afresh
    giveUp(keys);
  }
  if (byte < 0x80) {
    keys += c;
    return;
  }
  start(byte);
  held_.assign(1, c);
  if (left_ == 0) giveUp(keys);  // no start of a character
}

std::optional<char> Utf8Decoder::feed(char c) {
  std::string keys;
  feed(c, keys);
  if (keys.empty()) return std::nullopt;
  return keys.front();
}

void Utf8Decoder::giveUp(std::string& keys) {
  if (fallback_ == Utf8Fallback::cp437) keys += held_;
  held_.clear();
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
