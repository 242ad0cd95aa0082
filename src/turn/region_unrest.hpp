#pragma once
#include <string_view>

#include "console/game.hpp"

// Worth per region, unrest and revolts: the region phase of the monthly turn
// and what the intelligence and domestic departments share with it.

namespace realm {

// nationWorth(n) / (countRegions(n) + 1).
double worthPerRegion(const GameState& state, int n);
// The mean of worthPerRegion over the 20 nations.
double meanWorthPerRegion(const GameState& state);
// The nation with the greatest worth per region; the lowest number on a tie.
int richestNation(const GameState& state);
// Unrest 0..100 of region r against the reference worth per region.
double regionUnrest(const GameState& state, int r, double reference);
// "Happy", "Restless", "Grumbling" or "In Revolt".
std::string_view unrestWord(double unrest);
// Region r leaves its owner for another nation; its rebels become that
// nation's forces. Writes the two news lines.
void revoltRegion(Game& game, int r);
// The region phase of the monthly turn.
void updateRegions(Game& game);

}  // namespace realm
