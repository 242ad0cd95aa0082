#pragma once

#include "console/game.hpp"

namespace realm {

void runMilitaryDepartment(Game& game);

}  // namespace realm
