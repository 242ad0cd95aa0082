#pragma once
#include <string>
#include <string_view>

#include "door/line/utf8_decoder.hpp"

// What the spy lets through to the sysop's terminal from the door's side of
// the connection: exactly what the door's screen mirror sends (code page 437
// characters in UTF-8, CR, LF and the bell; cursor moves, erases and
// colours: ESC [ n;m H,
// ESC [ n J, ESC [ n K, ESC [ ... m, ESC [ ?25 h and l). Anything else a
// listener in the socket's place might send, a window title, a clipboard
// write (OSC 52), a device report request or a C1 control, is dropped
// whole, so no peer can reach the sysop's terminal beyond drawing on it.
// Fed in pieces as they arrive; a sequence cut between two pieces is
// judged once it is complete.

namespace realm {

class SpyScreenFilter {
 public:
  // The bytes of `piece` that may go to the terminal, in order.
  std::string pass(std::string_view piece);

  // The longest control sequence kept whole; a longer one is dropped.
  static constexpr std::size_t kLongestSequence = 32;

 private:
  enum class State { text, escape, controlSequence, controlString, controlStringEscape };
  void take(unsigned char byte, std::string& out);
  void endSequence(std::string& out);

  State state_ = State::text;
  std::string held_;       // the control sequence under way
  Utf8Decoder character_;  // the character under way
};

}  // namespace realm
