/*
 * Declares the one entry to the economy menu; its commands stay private.
 */
#pragma once

#include "console/game.hpp"

namespace realm {

void runEconomyDepartment(Game& game);

}  // namespace realm
