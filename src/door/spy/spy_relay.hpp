#pragma once
#include <string_view>

// The attached spy's side of the connection: what the door sends goes to
// the spy's terminal as the screen mirror wrote it (SpyScreenFilter drops
// anything else), what the spy types goes to the door, until one of the
// ends goes.

namespace realm {

enum class RelayEnd {
  detached,    // Ctrl-] typed, or the spy's input ended
  visitEnded,  // the door closed the connection
  quiet,       // a hang-up signal, or the spy's terminal is gone
};

// Relays between the door's connection `door` and the spy's `input` and
// `output` until one ends. Waits on poll() without a timeout; a door that
// stops reading holds back the spy's keys (a bounded amount) but never
// Ctrl-] or the hang-up signal.
RelayEnd relaySpy(int door, int input, int output);

// Writes all of `bytes` to the spy's own terminal (waiting as long as it
// takes: the spy's terminal is the spy's own business); false when it is
// gone or a hang-up signal came.
bool writeToSpy(int fd, std::string_view bytes);

}  // namespace realm
