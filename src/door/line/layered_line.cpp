/*
 * Queues the keys a derived layer decodes and hands them out singly or all together, reading the
 * line below only when the queue is empty.
 */
#include "door/line/layered_line.hpp"

namespace realm {

// A read may decode to no keys at all, so callers test keys_ again afterwards.
void LayeredLine::pull() {
  const std::string received = inner_->takeReceived();
  if (received.empty()) return;
  const std::string keys = keysOf(received);
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

bool LayeredLine::dataReady() {
  if (keys_.empty()) pull();
  return !keys_.empty();
}

std::optional<char> LayeredLine::receive() {
  if (keys_.empty()) pull();
  if (keys_.empty()) return std::nullopt;
  const char key = keys_.front();
  keys_.pop_front();
  return key;
}

std::string LayeredLine::takeReceived() {
  if (keys_.empty()) pull();
  std::string keys(keys_.begin(), keys_.end());
  keys_.clear();
  return keys;
}

}  // namespace realm
