#include "door/spy/spy_screen_filter.hpp"

#include "platform/pc/cp437.hpp"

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
      if (byte >= 0x80) {
        // A character passes as the mirror writes one: a code page 437
        // character in UTF-8. Anything else (a C1 control, an overlong
        // form, a character the PC has none of) is dropped whole.
        if (std::optional<char> pc = character_.feed(static_cast<char>(byte)))
          out += cp437Utf8(static_cast<unsigned char>(*pc));
        return;
      }
      if (character_.pending()) character_ = Utf8Decoder();  // a character broken off
      if (byte == kEscape) {
        held_.assign(1, static_cast<char>(byte));
        state_ = State::escape;
      } else if (byte == '\r' || byte == '\n' || byte == '\a' || (byte >= 0x20 && byte <= 0x7e)) {
        out += static_cast<char>(byte);
      }
      return;  // any other control byte is dropped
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
