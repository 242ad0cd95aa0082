/*
 * Turns the world record and the nation and region tables into report text and shows it to one
 * caller. Population, radiation and fallout are taken as stored, while the market figures are
 * summed afresh at each call. The line builders only read the state and need no console;
 * showWorldStatus prints their lines, then ends the shared command before it asks its question.
 */
#include "departments/civil/world_status.hpp"

#include <string>

#include "console/numbers.hpp"

namespace realm {

double marketVolume(const GameState& state, int k) {
  double volume = 0;
  // Goods offered for trade count too: 300 units at home and 50 in trade add 350.
  for (int n = 1; n <= kNations; ++n)
    volume += state.nation(n).domesticStockpile(k) + state.nation(n).tradeStockpile(k);
  return volume;
}

double worldDevelopment(const GameState& state, int k) {
  double development = 0;
  // The owner of a region is not looked at.
  for (int r = 1; r <= kRegions; ++r) development += state.region(r).development(k);
  return development;
}

std::vector<std::string> worldStatusLines(const GameState& state) {
  const WorldRecord& world = state.world;
  std::vector<std::string> lines;
  lines.push_back("World status as of " + state.gameDate);
  lines.push_back("World population:  " + formatNumber(world.worldPopulation(), 0));
  lines.push_back("Radiation levels:  " + formatNumber(world.radiationLevel(), 0) + "%");
  lines.push_back("Fallout cloud cover:  " + formatNumber(world.falloutCover(), 0) + "%");
  lines.push_back("** World Market Report **");
  lines.push_back("  Commodity   Volume   Development");
  lines.push_back("  =========   ======   ===========");
  // The widths 11, 9 and 14 match the heading's columns, gaps included, so change them together.
  for (int k = 1; k <= kCommodities; ++k)
    lines.push_back(padLeft(kCommodityNames[static_cast<std::size_t>(k)], 11) + formatNumber(marketVolume(state, k), 9) +
                    formatNumber(worldDevelopment(state, k), 14));
  return lines;
}

std::vector<std::string> nationListLines(const GameState& state) {
  std::vector<std::string> lines;
  lines.push_back("                       Nation   Regions   Economic Worth ($)");
  lines.push_back("                       ======   =======   ==================");
  // Widths 10 and 21 continue the heading's last two columns.
  for (int n = 1; n <= kNations; ++n)
    lines.push_back(nationLabel(state, n) + formatNumber(countRegions(state, n), 10) +
                    formatNumber(nationWorth(state, n), 21));
  return lines;
}

namespace {

// Under shared play: who else rules now, a line each.
void showOthersPlaying(Game& game) {
  // Uses game.shared unchecked, so the caller must first rule out null.
  const std::vector<std::string> others = game.shared->othersPlaying(game);
  Console& console = game.console;
  console.newLine();
  if (others.empty()) {
    console.printLine("Nobody else is playing just now.");
    return;
  }
  console.printLine("Also playing now:");
  for (const std::string& other : others) console.printListLine("   " + other);
}

}  // namespace

void showWorldStatus(Game& game) {
  Console& console = game.console;
  console.clearScreen();
  for (const std::string& line : worldStatusLines(game.state)) console.printListLine(line);
  // Without shared play this pointer is null, and both steps are skipped.
  if (game.shared != nullptr) {
    showOthersPlaying(game);
    // The rest only shows the world as read: the others need not wait for
    // the caller's answer.
    game.shared->endCommand(game);
  }

  console.question("See nation list? ");
  if (!console.askYesNo()) return;
  // Built only after a Yes. The two headings are pushed unconditionally, so indexes 0 and 1 exist;
  // another heading line would also move the loop's start at 2.
  std::vector<std::string> nations = nationListLines(game.state);
  // The two heading lines are plain lines; the nations are list lines.
  console.printLine(nations[0]);
  console.printLine(nations[1]);
  for (std::size_t i = 2; i < nations.size(); ++i) console.printListLine(nations[i]);
}

}  // namespace realm
