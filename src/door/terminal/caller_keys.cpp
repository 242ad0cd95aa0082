#include "door/terminal/caller_keys.hpp"

#include "door/terminal/control_keys.hpp"

namespace realm {

namespace {
constexpr char kBell = 7;  // ends an OSC string, as ESC \ does
}  // namespace

char CallerKeyDecoder::nextKey() {
  const char key = keys_.front();
  keys_.pop_front();
  return key;
}

void CallerKeyDecoder::feed(char byte) {
  const auto code = static_cast<unsigned char>(byte);
  switch (state_) {
    case State::ground:
      ground(byte);
      break;
    case State::escape:
      if (byte == '[') {
        state_ = State::csi;
      } else if (byte == 'O') {
        state_ = State::ss3;
      } else if (byte == ']' || byte == 'P') {
        startString();
      } else {
        keys_.push_back(kEscape);
        state_ = State::ground;
        ground(byte);
      }
      break;
    case State::csi:
      // Mended: after ESC [ only one more byte (two after a digit) was taken,
      // so the rest of a longer sequence became keys: the "1R" of a cursor
      // position report that came late answered the next question. The whole
      // sequence, parameters and intermediates up to its final byte, is taken.
      if (code >= 0x20 && code <= 0x3f) break;  // parameters and intermediates
      state_ = State::ground;
      if (code >= 0x40 && code <= 0x7e)
        cursorKey(byte);
      else
        ground(byte);  // no sequence goes on with it: the byte is a key of its own
      break;
    case State::ss3:
      // Mended: ESC O and a letter, which terminals send for the cursor keys
      // in application cursor mode, were the keys ESC, O and the letter (an
      // up arrow opened the history lesson); they are the cursor keys.
      state_ = State::ground;
      cursorKey(byte);
      break;
    case State::controlString:
      controlString(byte);
      break;
    case State::stringEscape:
      if (byte == '\\') {
        state_ = State::ground;  // the string terminator
      } else {
        // The string was broken off by a sequence of its own.
        state_ = State::escape;
        feed(byte);
      }
      break;
  }
}

void CallerKeyDecoder::startString() {
  state_ = State::controlString;
  stringLength_ = 0;
}

// Mended: a terminal's OSC and DCS replies (its colours, a setting it was
// asked for) became ESC and a string of keys that answered the game's
// questions; they are taken whole, and nothing of them is kept.
void CallerKeyDecoder::controlString(char byte) {
  const auto code = static_cast<unsigned char>(byte);
  if (byte == kBell) {
    state_ = State::ground;
  } else if (byte == kEscape) {
    state_ = State::stringEscape;
  } else if (code < 0x20) {
    state_ = State::ground;  // no reply holds a control byte: the caller's key
    ground(byte);
  } else if (++stringLength_ >= kControlStringLimit) {
    state_ = State::ground;  // no reply is this long: the keys after it are the caller's
  }
}

void CallerKeyDecoder::ground(char byte) {
  if (byte == kEscape)
    state_ = State::escape;
  else
    keys_.push_back(byte);
}

void CallerKeyDecoder::cursorKey(char final) {
  switch (final) {
    case 'A': keys_.push_back(kKeyUp); return;
    case 'B': keys_.push_back(kKeyDown); return;
    case 'C': keys_.push_back(kKeyRight); return;
    case 'D': keys_.push_back(kKeyLeft); return;
    default: return;  // a key the game has no use for
  }
}

void CallerKeyDecoder::endOfBurst() {
  if (state_ == State::escape || state_ == State::ss3) keys_.push_back(kEscape);
  if (state_ == State::ss3) keys_.push_back('O');
  state_ = State::ground;
}

}  // namespace realm
