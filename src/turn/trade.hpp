#pragma once

#include "console/game.hpp"

// The trade phase of the monthly turn.

namespace realm {

// True when any nation has ships on embargo against nation n.
bool isEmbargoed(const GameState& state, int n);

// Every import quota is filled from the cheapest willing sellers' trade
// stockpiles, money moving between the treasuries.
void tradeCommodities(Game& game);

}  // namespace realm
