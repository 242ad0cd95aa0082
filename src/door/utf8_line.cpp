#include "door/utf8_line.hpp"

#include "platform/cp437.hpp"

namespace realm {

void Utf8Line::send(std::string_view bytes) {
  if (translating_)
    inner_->send(cp437HighToUtf8(bytes));
  else
    inner_->send(bytes);
}

std::string Utf8Line::decode(std::string_view bytes) {
  if (!translating_) return std::string(bytes);
  std::string keys;
  for (char c : bytes)
    if (std::optional<char> key = decoder_.feed(c)) keys += *key;
  return keys;
}

void Utf8Line::putBack(std::string_view bytes) {
  const std::string keys = decode(bytes.substr(0, kLineReadBytes));
  keys_.insert(keys_.begin(), keys.begin(), keys.end());
}

// One read's worth at a time, as the telnet layer takes it: the rest waits
// in the kernel, and the key wait's poll() sees it there.
void Utf8Line::pull() {
  const std::string keys = decode(inner_->takeReceived());
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

bool Utf8Line::dataReady() {
  if (keys_.empty()) pull();
  return !keys_.empty();
}

std::optional<char> Utf8Line::receive() {
  if (keys_.empty()) pull();
  if (keys_.empty()) return std::nullopt;
  const char key = keys_.front();
  keys_.pop_front();
  return key;
}

std::string Utf8Line::takeReceived() {
  if (keys_.empty()) pull();
  std::string keys(keys_.begin(), keys_.end());
  keys_.clear();
  return keys;
}

}  // namespace realm
