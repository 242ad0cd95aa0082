#pragma once

#include "console/game.hpp"

namespace realm {

void runDailyMaintenance(Game& game);

}  // namespace realm
