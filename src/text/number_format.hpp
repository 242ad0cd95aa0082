#pragma once
#include <string>
#include <string_view>

// The game's one number format and the small text helpers built on it.

namespace realm {

// Blanks in front until the text is `width` long; longer texts unchanged.
std::string padLeft(std::string_view text, int width);

// The value rounded to the nearest whole number (halves away from zero),
// with a comma before each group of three digits when it has more than four
// characters, padded to `width`.
std::string formatNumber(double value, int width);
// A figure inside a text: formatNumber with no width of its own.
inline std::string numberText(double value) { return formatNumber(value, 0); }
// A whole number in the same form, every digit exact (a double holds
// whole numbers exactly only up to 2^53).
std::string wholeNumberText(long long value);

// The last two characters of a longer text; "0" before a one-character text.
std::string twoDigits(std::string_view text);

// 1..12 for "JAN".."DEC" exactly, else 0.
int monthIndex(std::string_view text);

// Letters a..z to A..Z, every other character unchanged.
char upperCase(char c);
std::string upperCase(std::string_view text);

}  // namespace realm
