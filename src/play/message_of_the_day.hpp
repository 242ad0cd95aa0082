#pragma once
#include <string_view>

#include "console/console.hpp"

namespace realm {

// The base name of the sysop's message of the day in the game directory:
// MOTD, with the colour variants the help files have (MOTDC and so on).
inline constexpr std::string_view kMessageOfTheDayFile = "MOTD";

// The message of the day, when the game directory holds one with anything
// in it: shown as the help files are, then a key pause and a cleared
// screen. Nothing at all when there is none.
void showMessageOfTheDay(Console& console);

}  // namespace realm
