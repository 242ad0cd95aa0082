#include "platform/line/ansi_colour.hpp"

namespace realm {

namespace {

// PC colour 0..7 (black, blue, green, cyan, red, magenta, brown, grey) to
// the ANSI colour digit.
constexpr int kAnsiDigit[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

std::string ansiForeground(int colour) {
  return std::string("\x1b[") + (colour >= 8 ? "01;3" : "00;3") + std::to_string(kAnsiDigit[colour & 7]) + "m";
}

std::string ansiBackground(int colour) { return "\x1b[4" + std::to_string(kAnsiDigit[colour & 7]) + "m"; }

}  // namespace realm
