#include "door/line/telnet_line.hpp"

namespace realm {

bool TelnetLine::open() {
  if (!inner().open()) return false;
  if (!negotiated_) {
    negotiated_ = true;
    inner().send(filter_.openingNegotiation());
    inner().flush();
  }
  return true;
}

// Mended: the pull read for as long as bytes kept arriving, so a flood of
// commands that hold no keys (IAC NOP, refused options, CR NUL) grew the
// door without end and never let the key wait run. Now one pull takes one
// read's worth (LayeredLine); the rest waits in the kernel for the next pass.
std::string TelnetLine::keysOf(const std::string& received) {
  TelnetInput input = filter_.receive(received);
  if (!input.reply.empty()) {
    inner().send(input.reply);
    inner().flush();
  }
  return std::move(input.data);
}

}  // namespace realm
