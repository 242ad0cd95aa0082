#include "turn/region_unrest.hpp"

namespace realm {

// Placeholders until the region phase is built.
double worthPerRegion(const GameState&, int) { return 0; }
double meanWorthPerRegion(const GameState&) { return 0; }
int richestNation(const GameState&) { return 1; }
double regionUnrest(const GameState&, int, double) { return 0; }
std::string_view unrestWord(double) { return "Happy"; }
void revoltRegion(Game&, int) {}
void updateRegions(Game&) {}

}  // namespace realm
