#include "door/line/utf8_line.hpp"

#include "platform/cp437.hpp"

namespace realm {

void Utf8Line::send(std::string_view bytes) {
  if (translating_)
    inner().send(cp437HighToUtf8(bytes));
  else
    inner().send(bytes);
}

std::string Utf8Line::decode(std::string_view bytes) {
  if (!translating_) return std::string(bytes);
  std::string keys;
  for (char c : bytes)
    if (std::optional<char> key = decoder_.feed(c)) keys += *key;
  return keys;
}

void Utf8Line::putBack(std::string_view bytes) { putFirst(decode(bytes.substr(0, kLineReadBytes))); }

}  // namespace realm
