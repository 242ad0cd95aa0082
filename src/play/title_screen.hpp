#pragma once
#include "console/console.hpp"

namespace realm {

// The banner and credits, then a key pause; then the sysop's message of
// the day, when there is one.
void showTitleScreen(Console& console);

}  // namespace realm
