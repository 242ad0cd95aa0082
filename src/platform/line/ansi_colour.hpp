#pragma once
#include <string>

// The ANSI sequences that give a caller's terminal the PC's text colours.

namespace realm {

// Foreground 0..15: "ESC[00;3Xm" for 0..7, "ESC[01;3Xm" for the bright
// 8..15.
std::string ansiForeground(int colour);

// Background 0..7: "ESC[4Xm".
std::string ansiBackground(int colour);

}  // namespace realm
