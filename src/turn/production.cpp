#include "turn/production.hpp"

#include "world/arithmetic.hpp"

namespace realm {

namespace {

constexpr double kStockpileLimit = 1000000;
constexpr double kCollapsedStockpile = 100;

// Units of commodity k the regions of nation n can make this month.
double regionOutput(const GameState& state, int n, int k) {
  double output = 0;
  for (int r = 1; r <= kRegions; ++r) {
    const RegionRecord& region = state.region(r);
    if (region.owner() != n) continue;
    output += truncMin(region.development(k), (3 * region.men() + region.womenAndKids()) / 300);
  }
  return output;
}

// Below 0 becomes 0.
// Intended: above 1,000,000 becomes 100, not 1,000,000: an overfull
// stockpile collapses.
double clampStockpile(double units) {
  if (units < 0) return 0;
  if (units > kStockpileLimit) return kCollapsedStockpile;
  return units;
}

void useDomestic(NationRecord& nation, int k, double units) {
  nation.setDomesticStockpile(k, nation.domesticStockpile(k) - units);
}

void produce(GameState& state, int n, int k) {
  NationRecord& nation = state.nation(n);
  double p = regionOutput(state, n, k);
  if (k == kAgriculture) {
    // Intended: fallout cuts agriculture twice.
    double fallout = state.world.falloutCover();
    p -= p * fallout / 100;
    p -= p * fallout / 100;
  } else if (k == kIndustry) {
    p = truncMin(p, 2 * nation.domesticStockpile(kEnergy));
    p = truncMin(p, 3 * nation.domesticStockpile(kMetals));
    p = truncMin(p, 3 * nation.domesticStockpile(kNonmetals));
    useDomestic(nation, kEnergy, wholePart(p / 2));
    useDomestic(nation, kMetals, wholePart(p / 3));
    useDomestic(nation, kNonmetals, wholePart(p / 3));
  } else if (k == kTechnology) {
    p = truncMin(p, 2 * nation.domesticStockpile(kIndustry));
    p = truncMin(p, 3 * nation.domesticStockpile(kEnergy));
    p = truncMin(p, 4 * nation.domesticStockpile(kMetals));
    useDomestic(nation, kIndustry, wholePart(p / 2));
    useDomestic(nation, kEnergy, wholePart(p / 3));
    useDomestic(nation, kMetals, wholePart(p / 4));
  }
  double level = nation.exportImportLevel(k);
  if (level > 0) {
    double exported = truncMin(level, p);
    nation.setTradeStockpile(k, nation.tradeStockpile(k) + exported);
    p -= exported;
  }
  nation.setDomesticStockpile(k, nation.domesticStockpile(k) + p);
  nation.setDomesticStockpile(k, clampStockpile(nation.domesticStockpile(k)));
  nation.setTradeStockpile(k, clampStockpile(nation.tradeStockpile(k)));
}

}  // namespace

void produceCommodities(GameState& state) {
  // Commodities in order within each nation, so industry and technology use
  // what was produced earlier in the same month.
  for (int n = 1; n <= kNations; ++n)
    for (int k = 1; k <= kCommodities; ++k) produce(state, n, k);
}

}  // namespace realm
