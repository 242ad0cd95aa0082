#pragma once
#include "world/game_state.hpp"

namespace realm {

// What the buyer pays per unit of commodity k: the seller's asking price,
// a tenth off when the seller is Friendly toward the buyer, a fifth off
// when Allied.
double salePrice(const GameState& state, int seller, int buyer, int k);

}  // namespace realm
