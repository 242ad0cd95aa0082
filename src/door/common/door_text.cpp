/*
 * Breaks the bytes of DOS text files into lines and reads whole numbers from text. Both number
 * readers share one digit scanner, which advances the caller's position; each then judges by that
 * position whether what follows the digits is acceptable.
 */
#include "door/common/door_text.hpp"

namespace realm {

namespace {

// Sign and digits from `pos`; the value (saturated far beyond any range we
// check) and where the digits stopped. Empty when there is no digit.
std::optional<long> signedDigits(std::string_view text, std::size_t& pos) {
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  std::size_t start = pos;
  long value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    // Past ten significant digits the rest are consumed but not added: 123456789012 stays at
    // 1234567890, and pos still reaches the number's end.
    if (value < 1000000000L) value = value * 10 + (text[pos] - '0');
    ++pos;
  }
  if (pos == start) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

long textValue(std::string_view text, long lo, long hi) {
  std::size_t pos = 0;
  std::optional<long> value = signedDigits(text, pos);
  // A returned 0 can mean a real zero or a refusal, even when lo is above 0.
  if (!value || pos != text.size() || *value < lo || *value > hi) return 0;
  return *value;
}

std::optional<long> readLineNumber(std::string_view line) {
  std::size_t pos = 0;
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  std::optional<long> value = signedDigits(line, pos);
  if (!value) return std::nullopt;
  // "12 abc" gives 12, "12abc" nothing.
  if (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') return std::nullopt;
  return value;
}

std::vector<std::string> splitTextLines(std::string_view bytes) {
  std::size_t end = bytes.find('\x1a');
  if (end != std::string_view::npos) bytes = bytes.substr(0, end);
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // Without this skip, each CR LF would add an empty line.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace realm
