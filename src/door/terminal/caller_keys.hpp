#pragma once
#include <deque>

// Turns the caller's key bytes into the game's keys: a pure state machine
// fed one byte at a time, no line and no clock; the key wait that feeds it
// decides when an ESC has waited long enough (endOfBurst()).
//
//   ESC [ A / B / C / D      up, down, right, left (Ctrl-E, Ctrl-X, Ctrl-D,
//                            Ctrl-S), with or without parameters
//   ESC [ ... final          any other control sequence: no key, taken whole
//                            (parameters and intermediates 0x20..0x3F, the
//                            final byte 0x40..0x7E)
//   ESC O A / B / C / D      the same cursor keys (application cursor mode);
//                            ESC O and any other byte: no key
//   ESC and another byte     ESC, then that byte decoded afresh
//   ESC, or ESC O, alone     ESC (and O) as keys, once endOfBurst() says
//                            nothing more came
//   a byte that cannot go on with a control sequence ends it and is decoded
//   afresh; every other byte is the key it is.

namespace realm {

inline constexpr char kKeyUp = 5;      // Ctrl-E
inline constexpr char kKeyDown = 24;   // Ctrl-X
inline constexpr char kKeyRight = 4;   // Ctrl-D
inline constexpr char kKeyLeft = 19;   // Ctrl-S

class CallerKeyDecoder {
 public:
  // Feeds one byte; the keys it completes are queued.
  void feed(char byte);
  // Nothing came straight after an ESC or ESC O: they are keys as they
  // stand. An unfinished control sequence is dropped.
  void endOfBurst();
  // Part of a sequence is held back waiting for more bytes.
  bool inSequence() const { return state_ != State::ground; }
  // What is held back stands as keys if nothing follows at once (ESC, ESC
  // O); a control sequence after ESC [ instead waits for its final byte.
  bool waitsForBurst() const { return state_ == State::escape || state_ == State::ss3; }

  bool keyWaiting() const { return !keys_.empty(); }
  char nextKey();  // only when keyWaiting()

 private:
  enum class State { ground, escape, csi, ss3 };
  void ground(char byte);
  // The key of a cursor key's final byte, if it is one.
  void cursorKey(char final);

  State state_ = State::ground;
  std::deque<char> keys_;
};

}  // namespace realm
