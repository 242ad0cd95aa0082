#pragma once

#include "world/game_state.hpp"

// The production phase of the monthly turn.

namespace realm {

// Every nation's regions produce the six commodities, capped by development
// and working population, fallout for agriculture, and raw materials for
// industry and technology; the export level goes to the trade stockpile,
// the rest to the domestic one.
void produceCommodities(GameState& state);

}  // namespace realm
