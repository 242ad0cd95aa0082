#pragma once
#include <functional>

#include "world/game_state.hpp"

namespace realm {

// Reads NATIONS.RLM (20 records), REGIONS.RLM (80) and WORLD.RLM (1) from
// the game directory; records beyond those counts are ignored. Calls
// `afterFile` once after each of the three files. A missing or short file,
// or a region owner outside 1..20, stops with RuntimeError.
void loadWorld(GameState& state, const std::function<void()>& afterFile = {});

// Writes the three world files, each replaced atomically.
void saveWorld(const GameState& state);

}  // namespace realm
