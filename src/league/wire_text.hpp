#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Texts of the game are code page 437; in packets they travel as UTF-8.
// What arrives is cut to its field's width and loses every control
// character, so no packet can put a control sequence on a caller's screen.

namespace realm::league {

// A game text (code page 437) as UTF-8 for the wire; control bytes dropped.
std::string toWireText(std::string_view cp437);

// A text off the wire as the game holds it: each character the PC can show
// as its byte, any other as "?", control characters (C0, DEL, C1) and
// broken UTF-8 dropped, then cut to `width` characters.
std::string fromWireText(std::string_view utf8, std::size_t width);

}  // namespace realm::league
