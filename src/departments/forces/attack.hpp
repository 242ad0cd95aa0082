#pragma once

#include "console/game.hpp"

// The two conventional attacks of the military menu.

namespace realm {

// A: attacks a region of a nation at war with the player's nation.
void attackRegion(Game& game);
// N: attacks the ships with which another nation embargoes the player's.
void breakEmbargo(Game& game);

}  // namespace realm
