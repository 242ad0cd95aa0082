#pragma once
#include "console/console.hpp"

namespace realm {

// The banner and credits, then a key pause.
void showTitleScreen(Console& console);

}  // namespace realm
