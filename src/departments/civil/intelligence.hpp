#pragma once

#include "console/game.hpp"

namespace realm {

void runIntelligenceDepartment(Game& game);

}  // namespace realm
