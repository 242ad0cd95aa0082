#include "departments/civil/world_status.hpp"

#include <string>

#include "console/numbers.hpp"

namespace realm {

namespace {

// Units of commodity k in every nation's domestic and trade stockpiles.
double marketVolume(const GameState& state, int k) {
  double volume = 0;
  for (int n = 1; n <= kNations; ++n)
    volume += state.nation(n).domesticStockpile(k) + state.nation(n).tradeStockpile(k);
  return volume;
}

// Development of sector k over all regions.
double worldDevelopment(const GameState& state, int k) {
  double development = 0;
  for (int r = 1; r <= kRegions; ++r) development += state.region(r).development(k);
  return development;
}

}  // namespace

void showWorldStatus(Game& game) {
  Console& console = game.console;
  const GameState& state = game.state;
  const WorldRecord& world = state.world;
  console.clearScreen();
  console.printListLine("World status as of " + state.gameDate);
  console.printListLine("World population:  " + formatNumber(world.worldPopulation(), 0));
  console.printListLine("Radiation levels:  " + formatNumber(world.radiationLevel(), 0) + "%");
  console.printListLine("Fallout cloud cover:  " + formatNumber(world.falloutCover(), 0) + "%");
  console.printListLine("** World Market Report **");
  console.printListLine("  Commodity   Volume   Development");
  console.printListLine("  =========   ======   ===========");
  for (int k = 1; k <= kCommodities; ++k)
    console.printListLine(padLeft(kCommodityNames[static_cast<std::size_t>(k)], 11) +
                          formatNumber(marketVolume(state, k), 9) +
                          formatNumber(worldDevelopment(state, k), 14));

  console.question("See nation list? ");
  if (!console.askYesNo()) return;
  console.printLine("                       Nation   Regions   Economic Worth ($)");
  console.printLine("                       ======   =======   ==================");
  for (int n = 1; n <= kNations; ++n)
    console.printListLine(nationLabel(state, n) + formatNumber(countRegions(state, n), 10) +
                          formatNumber(nationWorth(state, n), 21));
}

}  // namespace realm
