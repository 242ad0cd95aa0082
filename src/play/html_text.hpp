#pragma once
#include <string>
#include <string_view>

// Text from the game and from the sysop as text of an HTML page: every
// character the markup would take (& < > " ') escaped, control characters
// made blanks, and the page's UTF-8 kept whole whatever the bytes given.

namespace realm {

// Game text and the door's settings, in code page 437.
std::string htmlFromCp437(std::string_view text);

// Text given as UTF-8 (a command line's words); a byte that is no part of
// a well-formed character becomes U+FFFD, as a browser would show it.
std::string htmlFromUtf8(std::string_view text);

}  // namespace realm
