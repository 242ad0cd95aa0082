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

void TelnetLine::pull() {
  std::string raw;
  while (std::optional<char> c = inner_->receive()) raw += *c;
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

std::optional<char> TelnetLine::receive() {
  if (data_.empty()) pull();
  if (data_.empty()) return std::nullopt;
  char c = data_.front();
  data_.pop_front();
  return c;
}

}  // namespace realm
