/*
 * Lays out the loaded state as a table of fixed columns; the nations, regions and game date must
 * be filled in beforehand.
 */
#include "admin/rulers.hpp"

#include "admin/terminal_text.hpp"
#include "text/number_format.hpp"

namespace realm::admin {

namespace {

// How the ruler's column shows a nation's leaderName.
std::string rulerText(const std::string& leaderName) {
  if (leaderName == kLeaderless) return "(leaderless)";
  if (leaderName == kAbdicated) return "(nobody)";
  return leaderName;
}

}  // namespace

std::string rulersTable(const GameState& state) {
  std::string table = "Rulers as of " + state.gameDate + "\n\n";
  table += "No.  " + padded("Nation", 25) + "  " + padded("Ruler", 25) + "  Regions" + padLeft("Worth ($)", 14) + "\n";
  for (int n = 1; n <= kNations; ++n) {
    const NationRecord& nation = state.nation(n);
    // Widths follow the heading: 3, 25, 25, 7 and 14. No gap is added before the worth, as its 14
    // columns include the blanks in front.
    table += padLeft(std::to_string(n), 3) + "  " + padded(nation.nationName(), 25) + "  " +
             padded(rulerText(nation.leaderName()), 25) + "  " + padLeft(std::to_string(countRegions(state, n)), 7) +
             formatNumber(nationWorth(state, n), 14) + "\n";
  }
  return table;
}

}  // namespace realm::admin
