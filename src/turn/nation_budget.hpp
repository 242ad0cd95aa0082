#pragma once

#include "console/game.hpp"

// The nation phase of the monthly turn.

namespace realm {

// Renews every nation's spying and attack allowances, charges social
// spending and upkeep, collects taxes and lets the people consume.
// Prints the progress counter before each nation.
void updateNations(Game& game);

}  // namespace realm
