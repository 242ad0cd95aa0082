#pragma once
#include <optional>
#include <string>
#include <string_view>

// The PC's character set, code page 437, as Unicode: what each byte of the
// text screen looks like, for showing the local screen on a terminal that
// speaks UTF-8 and for callers who ask for UTF-8.
//
// Every byte has a glyph, the control range too, since the PC's video memory
// shows one for every code:
//   0         a blank (an empty cell of the screen, and what the PC shows)
//   1..31     the PC's pictures: smileys, card suits, notes, arrows and so on
//             (1 is U+263A, 13 is U+266A, 27 is U+2190, 31 is U+25BC)
//   127       the house, U+2302
//   255       the no-break space, U+00A0
// Translating text this way never acts on control codes: a caller of
// cp437ToUtf8 who wants carriage returns, line feeds or escape sequences to
// work passes those bytes on unchanged and translates only the rest.

namespace realm {

// The Unicode code point of the glyph the PC shows for a byte.
char32_t cp437CodePoint(unsigned char byte);

// The same glyph as UTF-8 (one to three bytes).
std::string_view cp437Utf8(unsigned char byte);

// A whole text translated glyph by glyph. Bytes 32..126 stay as they are;
// every other byte becomes its glyph as in the table above.
std::string cp437ToUtf8(std::string_view text);

// Only the bytes above 127 translated; bytes 0..127 (controls, escape
// sequences, ASCII) pass unchanged. What a caller's UTF-8 terminal needs.
std::string cp437HighToUtf8(std::string_view text);

// The other way, for keys typed on a UTF-8 terminal: the byte 128..255
// whose glyph is this code point. None for a character the PC cannot show,
// and none for the pictures of the control range (U+266A is the glyph of
// 13, but typed it is a note, not Enter).
std::optional<unsigned char> cp437HighByte(char32_t codePoint);

}  // namespace realm
