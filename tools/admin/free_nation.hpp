#pragma once
#include "world/game_state.hpp"

namespace realm::admin {

// Makes nation n leaderless as a new game's unruled nations are: its
// leaderName becomes "&&&", so the next new caller is offered it with its
// regions, treasury, goods and forces. Nothing else changes, and its ruler
// is not barred. False when it is leaderless already.
bool freeNation(GameState& state, int n);

}  // namespace realm::admin
