#pragma once
#include "console/game.hpp"

namespace realm {

// The league department (L at the department menu, only in a league): the
// standings of every nation of every world, the foreign press, the worlds
// with their last report, and letters to rulers on other boards.
void runLeagueDepartment(Game& game);

}  // namespace realm
