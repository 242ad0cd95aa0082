#pragma once
#include <string>

#include "world/game_state.hpp"

namespace realm::admin {

// The table of `rulers`, in UTF-8: a heading with the game date, then one
// row per nation: its number, name, ruler ("(leaderless)" for a nation a
// new caller is offered, "(nobody)" for one never offered again), regions
// and economic worth as the world status reckons it.
std::string rulersTable(const GameState& state);

}  // namespace realm::admin
