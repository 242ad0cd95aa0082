#include "text/number_format.hpp"

#include <cmath>
#include <cstdio>

namespace realm {

std::string padLeft(std::string_view text, int width) {
  std::string result(text);
  // The size is compared as an int, so a zero or negative width adds nothing.
  if (static_cast<int>(result.size()) < width)
    result.insert(0, static_cast<std::size_t>(width) - result.size(), ' ');
  return result;
}

namespace {

// A comma before each group of three digits when the text has more than
// four characters.
std::string grouped(std::string text) {
  int length = static_cast<int>(text.size());
  if (length > 4) {
    int p = length;
    while (p > 3) {
      p -= 3;
      if (!(p == 1 && text[0] == '-')) text.insert(static_cast<std::size_t>(p), ",");
    }
  }
  return text;
}

}  // namespace

std::string formatNumber(double value, int width) {
  double rounded = std::round(value);
  // Every finite double fits: the largest has 309 digits.
  char digits[400];
  if (std::isnan(rounded)) rounded = 0;
  // %.0f prints every digit of a huge value; "-0" for a negative value that
  // rounds to zero is avoided by adding 0.0.
  std::snprintf(digits, sizeof digits, "%.0f", rounded + 0.0);
  std::string text = digits;
  if (text == "-0") text = "0";
  return padLeft(grouped(text), width);
}

std::string wholeNumberText(long long value) { return grouped(std::to_string(value)); }

std::string twoDigits(std::string_view text) {
  // 2026 gives 26; an empty text stays empty.
  if (text.size() > 2) return std::string(text.substr(text.size() - 2));
  if (text.size() == 1) return "0" + std::string(text);
  return std::string(text);
}

int monthIndex(std::string_view text) {
  static constexpr std::string_view kNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (int m = 0; m < 12; ++m)
    if (kNames[m] == text) return m + 1;
  return 0;
}

char upperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = upperCase(c);
  return result;
}

}  // namespace realm
