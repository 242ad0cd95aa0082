#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Lines of the programs' logs and of their standard error are read on
// terminals and in editors: whatever a text holds (a name from a drop
// file, a file name from the mailer's inbound, a packet's words), the line
// shows it as plain printable UTF-8 and stays one line.

namespace realm {

// `text` as printable UTF-8: its well-formed UTF-8 kept; each control
// character (C0, DEL, the C1 range U+0080..U+009F) as '?'; each byte that is
// no part of well-formed UTF-8 (a stray or cut sequence, an overlong form, a
// surrogate, a code point past U+10FFFF) as U+FFFD.
std::string printableLogText(std::string_view text);

// Whether `text` is well-formed UTF-8 throughout.
bool isWellFormedUtf8(std::string_view text);

// The code point of the well-formed UTF-8 sequence at `at`, which then
// moves past it; where none starts, not wellFormed and `at` unchanged.
struct Utf8Step {
  bool wellFormed = false;
  char32_t point = 0;
};
Utf8Step nextUtf8(std::string_view text, std::size_t& at);

}  // namespace realm
