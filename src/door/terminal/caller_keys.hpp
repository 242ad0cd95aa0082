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
//   ESC ] ... BEL or ESC \   a terminal's reply to an OSC or DCS query: no
//   ESC P ... BEL or ESC \   key, taken whole. Any other control byte ends
//                            it and is decoded afresh (the caller's Enter
//                            gets through a stray ESC P); so does ESC and
//                            a byte other than "\". After
//                            kControlStringLimit bytes without its end the
//                            string is no reply: what follows is keys again.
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

// The longest OSC or DCS reply taken whole; far more than any a terminal
// gives to the queries a door makes (colours, a title, a setting).
inline constexpr int kControlStringLimit = 1024;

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
  enum class State { ground, escape, csi, ss3, controlString, stringEscape };
  void ground(char byte);
  void controlString(char byte);
  void startString();
  // The key of a cursor key's final byte, if it is one.
  void cursorKey(char final);

  State state_ = State::ground;
  int stringLength_ = 0;  // the bytes of the control string taken so far
  std::deque<char> keys_;
};

}  // namespace realm
