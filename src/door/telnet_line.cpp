#include "door/telnet_line.hpp"

namespace realm {

bool TelnetLine::open() {
  if (!inner_->open()) return false;
  if (!negotiated_) {
    negotiated_ = true;
    inner_->send(filter_.openingNegotiation());
    inner_->flush();
  }
  return true;
}

// Mended: the pull read for as long as bytes kept arriving, so a flood of
// commands that hold no keys (IAC NOP, refused options, CR NUL) grew the
// door without end and never let the key wait run. Now one pull takes one
// read's worth; the rest waits in the kernel for the next pass.
void TelnetLine::pull() {
  const std::string raw = inner_->takeReceived();
  if (raw.empty()) return;
  TelnetInput input = filter_.receive(raw);
  data_.insert(data_.end(), input.data.begin(), input.data.end());
  if (!input.reply.empty()) {
    inner_->send(input.reply);
    inner_->flush();
  }
}

bool TelnetLine::dataReady() {
  if (data_.empty()) pull();
  return !data_.empty();
}

std::string TelnetLine::takeReceived() {
  if (data_.empty()) pull();
  std::string keys(data_.begin(), data_.end());
  data_.clear();
  return keys;
}

std::optional<char> TelnetLine::receive() {
  if (data_.empty()) pull();
  if (data_.empty()) return std::nullopt;
  char c = data_.front();
  data_.pop_front();
  return c;
}

}  // namespace realm
