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

// One pull takes one read's worth (LayeredLine); the rest waits in the kernel
// for the next pass, so a flood of commands that hold no keys (IAC NOP,
// refused options, CR NUL) neither grows the door nor holds up the key wait.
std::string TelnetLine::keysOf(const std::string& received) {
  TelnetInput input = filter_.receive(received);
  if (!input.reply.empty()) {
    inner().send(input.reply);
    inner().flush();
  }
  return std::move(input.data);
}

}  // namespace realm
