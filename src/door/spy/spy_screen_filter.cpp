#include "door/spy/spy_screen_filter.hpp"

namespace realm {

namespace {

constexpr unsigned char kEscape = 0x1b;

bool isParameterOrIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x3f; }
bool isFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7e; }

// ESC [ parameters final, as the screen mirror writes them.
bool mirrorSequence(std::string_view sequence) {
  const std::string_view parameters = sequence.substr(2, sequence.size() - 3);
  const char final = sequence.back();
  if (parameters == "?25") return final == 'h' || final == 'l';
  if (parameters.find_first_not_of("0123456789;") != std::string_view::npos) return false;
  return final == 'm' || final == 'H' || final == 'J' || final == 'K';
}

// The bytes a UTF-8 character with this lead byte has after it; 0 for a
// byte that leads none (a C0 or C1 overlong lead, F5 and above, a stray
// continuation).
int continuationBytes(unsigned char lead) {
  if (lead >= 0xc2 && lead <= 0xdf) return 1;
  if (lead >= 0xe0 && lead <= 0xef) return 2;
  if (lead >= 0xf0 && lead <= 0xf4) return 3;
  return 0;
}

// Whether `second` may follow `lead`: no overlong form, no surrogate, nothing
// past U+10FFFF, and no C1 control (U+0080..U+009F, which a terminal may
// take as the 8-bit form of ESC [ and the like).
bool secondByteFits(unsigned char lead, unsigned char second) {
  switch (lead) {
    case 0xc2: return second >= 0xa0 && second <= 0xbf;
    case 0xe0: return second >= 0xa0 && second <= 0xbf;
    case 0xed: return second >= 0x80 && second <= 0x9f;
    case 0xf0: return second >= 0x90 && second <= 0xbf;
    case 0xf4: return second >= 0x80 && second <= 0x8f;
    default: return second >= 0x80 && second <= 0xbf;
  }
}

}  // namespace

std::string SpyScreenFilter::pass(std::string_view piece) {
  std::string out;
  for (const char c : piece) take(static_cast<unsigned char>(c), out);
  return out;
}

void SpyScreenFilter::endSequence(std::string& out) {
  if (held_.size() <= kLongestSequence && mirrorSequence(held_)) out += held_;
  held_.clear();
  state_ = State::text;
}

void SpyScreenFilter::take(unsigned char byte, std::string& out) {
  switch (state_) {
    case State::text:
      if (byte == kEscape) {
        held_.assign(1, static_cast<char>(byte));
        state_ = State::escape;
      } else if (byte == '\r' || byte == '\n' || byte == '\a' || (byte >= 0x20 && byte <= 0x7e)) {
        out += static_cast<char>(byte);
      } else if (const int left = continuationBytes(byte); left > 0) {
        held_.assign(1, static_cast<char>(byte));
        utf8Left_ = left;
        state_ = State::utf8;
      }
      return;  // any other control byte is dropped
    case State::utf8: {
      const bool fits = held_.size() == 1 ? secondByteFits(static_cast<unsigned char>(held_[0]), byte)
                                          : byte >= 0x80 && byte <= 0xbf;
      if (!fits) {
        held_.clear();
        state_ = State::text;
        take(byte, out);  // a character broken off: this byte starts afresh
        return;
      }
      held_ += static_cast<char>(byte);
      if (--utf8Left_ == 0) {
        out += held_;
        held_.clear();
        state_ = State::text;
      }
      return;
    }
    case State::escape:
      if (byte == '[') {
        held_ += '[';
        state_ = State::controlSequence;
      } else if (byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X') {
        held_.clear();
        state_ = State::controlString;  // OSC, DCS, APC, PM, SOS: dropped to their end
      } else {
        held_.clear();
        state_ = State::text;
        if (byte < 0x20) take(byte, out);  // ESC and one character are dropped; a control starts afresh
      }
      return;
    case State::controlSequence:
      if (isFinal(byte)) {
        held_ += static_cast<char>(byte);
        endSequence(out);
      } else if (isParameterOrIntermediate(byte)) {
        if (held_.size() <= kLongestSequence) held_ += static_cast<char>(byte);  // beyond: dropped at its end
      } else {
        held_.clear();
        state_ = State::text;
        take(byte, out);  // a sequence broken off: this byte starts afresh
      }
      return;
    case State::controlString:
      if (byte == '\a') state_ = State::text;
      if (byte == kEscape) state_ = State::controlStringEscape;
      return;
    case State::controlStringEscape:
      if (byte == '\\') {
        state_ = State::text;  // the string terminator
      } else {
        held_.assign(1, static_cast<char>(kEscape));  // a new escape ends the string
        state_ = State::escape;
        take(byte, out);
      }
      return;
  }
}

}  // namespace realm
