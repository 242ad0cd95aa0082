/*
 * Offers the diplomacy menu until the caller presses Q.
 */
#pragma once

#include "console/game.hpp"

namespace realm {

void runDiplomacyDepartment(Game& game);

}  // namespace realm
