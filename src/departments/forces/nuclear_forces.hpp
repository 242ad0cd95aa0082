#pragma once

#include "console/game.hpp"

namespace realm {

void runNuclearDepartment(Game& game);

}  // namespace realm
