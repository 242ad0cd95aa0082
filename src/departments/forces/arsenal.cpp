/*
 * Runs the price table, the building and the scrapping of weapons for whichever department calls.
 * The caller passes functions and words: chooseKind gives a kind's number, kindOf turns it into a
 * WeaponKind, and its member pointers reach the right count in the nation's record. Building and
 * scrapping both pair kMaterials with materialCosts by position, and change the record only after
 * the questions for that kind are answered.
 */
#include "departments/forces/arsenal.hpp"

#include <array>

#include "console/numbers.hpp"
#include "departments/civil/economy_shared.hpp"
#include "world/arithmetic.hpp"

namespace realm {

namespace {

// The four commodities weapons are made of, in cost order.
constexpr std::array<int, 4> kMaterials = {kMetals, kNonmetals, kIndustry, kTechnology};

// The order must match kMaterials, since both arrays are read with the same index; a swap would
// charge one material at another's price.
std::array<int, 4> materialCosts(const WeaponCost& cost) {
  return {cost.metals, cost.nonmetals, cost.industry, cost.technology};
}

}  // namespace

void showArsenalCosts(Game& game, int first, int last, int labelWidth, std::span<const std::string_view> labels,
                      std::span<const WeaponCost> costs, double (NationRecord::*owned)(int) const) {
  Console& con = game.console;
  const NationRecord& nation = game.player();
  // labelWidth must be at least 6, the length of "Weapon"; a smaller one would turn into a huge
  // unsigned length.
  std::string indent(static_cast<std::size_t>(labelWidth - 6), ' ');  // "Weapon" ends with the labels
  con.printLine("                     [cost/weapon]");
  con.printLine(indent + "Weapon   Owned   MET   NON   IND   TEC   Money (millions of $)");
  con.printLine(indent + "======   =====   ===   ===   ===   ===   =====");
  for (int k = first; k <= last; ++k) {
    // The kind's number indexes labels and costs directly, so both spans must reach as far as
    // last.
    const WeaponCost& cost = costs[static_cast<std::size_t>(k)];
    con.printLine(padLeft(labels[static_cast<std::size_t>(k)], labelWidth) + formatNumber((nation.*owned)(k), 8) +
                  formatNumber(cost.metals, 6) + formatNumber(cost.nonmetals, 6) + formatNumber(cost.industry, 6) +
                  formatNumber(cost.technology, 6) + formatNumber(cost.millions, 8));
  }
  con.printLine("or [Q]uit");
}

void buildArsenal(Game& game, int (*chooseKind)(Game&), WeaponKind (*kindOf)(int), const ArsenalWords& words) {
  Console& con = game.console;
  if (!checkDebtLimit(game)) return;
  NationRecord& nation = game.player();
  do {
    showTreasury(game);
    showNationalStockpile(game);
    int chosen = chooseKind(game);
    if (chosen == 0) return;
    WeaponKind kind = kindOf(chosen);
    std::array<int, 4> costs = materialCosts(kind.cost);
    // The scarcest material sets the limit: 100 metals at 5 each allow 20 weapons, but 60
    // nonmetals at 4 each allow 15, so no more than 15 can be built.
    double most = nation.domesticStockpile(kMaterials[0]) / costs[0];
    for (std::size_t i = 1; i < kMaterials.size(); ++i)
      most = truncMin(most, nation.domesticStockpile(kMaterials[i]) / costs[i]);
    if (most > 0) {
      con.question("How many " + kind.name + " do you wish to build? ");
      double units = 0;
      askNumber(game, units, 0, most);
      // Leaving here changes nothing for this kind, but weapons built in earlier rounds stay built
      // and paid for.
      if (game.commandAborted) return;
      for (std::size_t i = 0; i < kMaterials.size(); ++i)
        nation.setDomesticStockpile(kMaterials[i], nation.domesticStockpile(kMaterials[i]) - units * costs[i]);
      (nation.*kind.setOwned)(kind.index, (nation.*kind.owned)(kind.index) + units);
      // Intended: money never limits the number built; the treasury may go
      // into debt by the price.
      nation.setTreasury(nation.treasury() - units * kind.cost.millions * 1000000);
    } else {
      con.printLine(std::string(words.notEnough) + kind.name + ".");
    }
    con.question(words.buildMore);
  } while (con.askYesNo());
}

void scrapArsenal(Game& game, int first, int last, WeaponKind (*kindOf)(int), const ArsenalWords& words) {
  Console& con = game.console;
  NationRecord& nation = game.player();
  for (int k = first; k <= last; ++k) {
    WeaponKind kind = kindOf(k);
    double owned = (nation.*kind.owned)(kind.index);
    con.printLine(nation.nationName() + " has " + numberText(owned) + " " + kind.name);
    con.question("Destroy how many? ");
    double units = 0;
    askNumber(game, units, 0, owned);
    // Each kind is settled before the next is asked about, so an abort here keeps the scrapping
    // already confirmed.
    if (game.commandAborted) return;
    if (units <= 0) continue;
    std::array<int, 4> costs = materialCosts(kind.cost);
    std::array<double, 4> salvage{};
    // The units are a double, so halves survive: 3 weapons at 5 metals each return 7.5.
    for (std::size_t i = 0; i < salvage.size(); ++i) salvage[i] = costs[i] * units / 2;
    con.printLine("Salvage value:");
    con.printLine("MET: " + numberText(salvage[0]) + " NON:" + numberText(salvage[1]) + " IND:" + numberText(salvage[2]) +
                  " TEC:" + numberText(salvage[3]));
    con.question(std::string(words.scrapQuestion) + kind.name + std::string(words.scrapEnd));
    // A no spares this kind only; the loop goes on to the next one.
    if (!con.askYesNo()) continue;
    (nation.*kind.setOwned)(kind.index, owned - units);
    for (std::size_t i = 0; i < kMaterials.size(); ++i)
      nation.setDomesticStockpile(kMaterials[i], nation.domesticStockpile(kMaterials[i]) + salvage[i]);
  }
}

}  // namespace realm
