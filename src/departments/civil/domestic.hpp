#pragma once

#include "console/game.hpp"

namespace realm {

void runDomesticDepartment(Game& game);

}  // namespace realm
