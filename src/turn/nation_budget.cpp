/*
 * Settles the month of each nation in number order, straight in the game state. One pass over the
 * regions totals the people and development a nation owns, and these drive its social spending,
 * taxes and ration. The turn runs this after production and trade but before region growth and
 * revolts, which therefore count from the next month.
 */
#include "turn/nation_budget.hpp"

#include <string>

#include "console/numbers.hpp"
#include "world/arithmetic.hpp"

namespace realm {

namespace {

constexpr double kNuclearDefenseUpkeep = 2500;

struct People {
  double men = 0;
  double womenAndKids = 0;
  double development = 0;  // worth of every development point, in hundreds
};

// A nation without regions gets zeros: no social spending and no tax, though its forces still cost
// upkeep.
People peopleOf(const GameState& state, int n) {
  People people;
  for (int r = 1; r <= kRegions; ++r) {
    const RegionRecord& region = state.region(r);
    if (region.owner() != n) continue;
    people.men += region.men();
    people.womenAndKids += region.womenAndKids();
    for (int k = 1; k <= kCommodities; ++k)
      people.development += region.development(k) * kDevelopmentWorth[static_cast<std::size_t>(k)] / 100;
  }
  return people;
}

void settleNation(Game& game, int n) {
  GameState& state = game.state;
  NationRecord& nation = state.nation(n);
  // The draw is 0 to 4, so the allowance is 5 to 9.
  nation.setSpyOperationsLeft(5 + game.random.below(5));

  People people = peopleOf(state, n);
  // Each charge is stored at once, as the treasury is after every step.
  auto add = [&nation](double amount) { nation.setTreasury(nation.treasury() + amount); };
  add(-(people.men + people.womenAndKids) * nation.socialSpending());
  double upkeep = 0;
  for (int k = kTroops; k <= kShips; ++k) upkeep += nation.force(k) * kForceUpkeep[static_cast<std::size_t>(k)];
  add(-upkeep);
  upkeep = 0;
  for (int k = kMinutemanSilos; k <= kSpacePlatforms; ++k)
    upkeep += nation.nuclearForce(k) * kNuclearUpkeep[static_cast<std::size_t>(k)];
  add(-upkeep);
  add(-nation.nuclearDefense() * kNuclearDefenseUpkeep);
  // With no development, 1,000 men and 2,000 women and children at a rate of 10 bring (17,000 +
  // 8,000) * 10 / 5 = 50,000.
  add((17 * people.men + 4 * people.womenAndKids + people.development) * nation.taxRate() / 5);
  nation.setAttacksLeft(5);

  // The monthly ration of every commodity; the people eat it or what there is.
  double ration = (people.men + people.womenAndKids + nation.troops()) / 1500;
  // 14,000 people and 1,000 troops ask for 10 units of each commodity.
  for (int k = 1; k <= kCommodities; ++k)
    nation.setDomesticStockpile(k, nation.domesticStockpile(k) -
                                       truncMin(nation.domesticStockpile(k), ration));
}

}  // namespace

void updateNations(Game& game) {
  for (int n = 1; n <= kNations; ++n) {
    // The number is padded to two characters so that the next two backspaces step back over
    // exactly it.
    game.console.print(std::string(2, kBackspace) + formatNumber(n, 2));
    settleNation(game, n);
  }
}

}  // namespace realm
