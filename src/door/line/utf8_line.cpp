/*
 * Translates output only in both mode, and decodes input in every mode but off.
 */
#include "door/line/utf8_line.hpp"

#include "platform/pc/cp437.hpp"

namespace realm {

void Utf8Line::send(std::string_view bytes) {
  if (mode_ == Utf8Mode::both)
    inner().send(cp437HighToUtf8(bytes));
  else
    inner().send(bytes);
}

std::string Utf8Line::decode(std::string_view bytes) {
  if (mode_ == Utf8Mode::off) return std::string(bytes);
  std::string keys;
  for (char c : bytes) decoder_.feed(c, keys);
  return keys;
}

// Bytes past kLineReadBytes are dropped; when decoding, a character cut short waits in decoder_.
void Utf8Line::putBack(std::string_view bytes) { putFirst(decode(bytes.substr(0, kLineReadBytes))); }

}  // namespace realm
