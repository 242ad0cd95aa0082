#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small text rules of the door kit: the lines of its DOS text files,
// numbers read from text and cut names.

namespace realm {

// The lines of a text file (Config.dor, the text drop files): split at
// CR LF (or a lone LF or CR), the text ending at a Ctrl-Z if there is one;
// a last line without an end is kept.
std::vector<std::string> splitTextLines(std::string_view bytes);

// The run-time's conversion of a whole text to a number: an optional sign
// and decimal digits, nothing else (no blanks), and the value within
// lo..hi; anything else gives 0.
long textValue(std::string_view text, long lo, long hi);
// textValue for a 16-bit signed integer.
inline int integerValue(std::string_view text) { return static_cast<int>(textValue(text, -32768, 32767)); }

// A number read from a line of a text file: blanks and tabs before it are
// skipped, then an optional sign and digits; the number must end the line
// or be followed by a blank or tab (the rest of the line is dropped). Empty
// when the line holds no number.
std::optional<long> readLineNumber(std::string_view line);

// The first `length` characters of a text.
inline std::string cutText(std::string_view text, std::size_t length) {
  return std::string(text.substr(0, length));
}

}  // namespace realm
