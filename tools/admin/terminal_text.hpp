#pragma once
#include <string>
#include <string_view>

// Names from the game files are code page 437; the sysop's terminal speaks
// UTF-8. Each byte is one character on the PC's screen, so a column is
// padded by its code page 437 length and then translated.

namespace realm::admin {

// The text shown on the terminal: every byte outside printable ASCII as its
// code page 437 glyph, so that no control character or escape sequence from
// a file reaches the terminal.
std::string shown(std::string_view cp437);

// `shown`, padded with blanks behind to `width` characters.
std::string padded(std::string_view cp437, std::size_t width);

// A name typed on the sysop's UTF-8 terminal as the code page 437 text the
// game stores: each character the PC has as its byte, anything else (bytes
// that are no UTF-8, a character the PC cannot show) as the bytes typed.
std::string typedName(std::string_view utf8);

}  // namespace realm::admin
