#include "departments/forces/nuclear_forces.hpp"

#include <array>
#include <string>
#include <string_view>

#include "console/menu.hpp"
#include "console/numbers.hpp"
#include "departments/civil/economy_shared.hpp"
#include "departments/forces/nuclear_attack.hpp"
#include "departments/forces/nuclear_tables.hpp"
#include "world/arithmetic.hpp"

namespace realm {

namespace {

std::string number(double value) { return formatNumber(value, 0); }

// The four commodities weapons are made of, in cost order.
constexpr std::array<int, 4> kMaterials = {kMetals, kNonmetals, kIndustry, kTechnology};

std::array<int, 4> materialCosts(int kind) {
  const NuclearCost& cost = nuclearCosts[static_cast<std::size_t>(kind)];
  return {cost.metals, cost.nonmetals, cost.industry, cost.technology};
}

void showBuildCosts(Game& game) {
  Console& con = game.console;
  const NationRecord& nation = game.player();
  con.printLine("                     [cost/weapon]");
  con.printLine("           Weapon   Owned   MET   NON   IND   TEC   Money (millions of $)");
  con.printLine("           ======   =====   ===   ===   ===   ===   =====");
  for (int k = 1; k <= kNuclearKinds; ++k) {
    const NuclearCost& cost = nuclearCosts[static_cast<std::size_t>(k)];
    con.printLine(padLeft(nuclearWeaponLabels[static_cast<std::size_t>(k)], 17) +
                  formatNumber(nation.nuclearForce(k), 8) + formatNumber(cost.metals, 6) +
                  formatNumber(cost.nonmetals, 6) + formatNumber(cost.industry, 6) +
                  formatNumber(cost.technology, 6) + formatNumber(cost.millions, 8));
  }
  con.printLine("or [Q]uit");
}

// The kind chosen at "Build what", or 0 for Q.
int chooseKindToBuild(Game& game) {
  Console& con = game.console;
  for (;;) {
    con.menuPrompt("Build what [B,M,P,Q,S,X,?] ");
    switch (con.readMenuKey("BMXPQS?")) {
      case 'M': return kMinutemanSilos;
      case 'X': return kMxSilos;
      case 'S': return kSubmarines;
      case 'B': return kBombers;
      case 'P': return kSpacePlatforms;
      case 'Q': return 0;
      default: showBuildCosts(game); break;
    }
  }
}

}  // namespace

void buildNuclearForces(Game& game) {
  Console& con = game.console;
  if (!checkDebtLimit(game)) return;
  NationRecord& nation = game.player();
  do {
    showTreasury(game);
    showNationalStockpile(game);
    int kind = chooseKindToBuild(game);
    if (kind == 0) return;
    std::string_view name = nuclearWeaponNames[static_cast<std::size_t>(kind)];
    std::array<int, 4> costs = materialCosts(kind);
    double most = nation.domesticStockpile(kMaterials[0]) / costs[0];
    for (std::size_t i = 1; i < kMaterials.size(); ++i)
      most = truncMin(most, nation.domesticStockpile(kMaterials[i]) / costs[i]);
    if (most > 0) {
      con.question("How many " + std::string(name) + " do you wish to build? ");
      double units = 0;
      askNumber(game, units, 0, most);
      if (game.commandAborted) return;
      for (std::size_t i = 0; i < kMaterials.size(); ++i)
        nation.setDomesticStockpile(kMaterials[i],
                                    nation.domesticStockpile(kMaterials[i]) - units * costs[i]);
      nation.setNuclearForce(kind, nation.nuclearForce(kind) + units);
      nation.setTreasury(nation.treasury() -
                         units * nuclearCosts[static_cast<std::size_t>(kind)].millions * 1000000);
    } else {
      con.printLine("Not enough commodities and/or money available to build " + std::string(name) +
                    ".");
    }
    con.question("Build more nuclear weapons? ");
  } while (con.askYesNo());
}

void scrapNuclearForces(Game& game) {
  Console& con = game.console;
  NationRecord& nation = game.player();
  for (int kind = 1; kind <= kNuclearKinds; ++kind) {
    std::string name(nuclearWeaponNames[static_cast<std::size_t>(kind)]);
    double owned = nation.nuclearForce(kind);
    con.printLine(nation.nationName() + " has " + number(owned) + " " + name);
    con.question("Destroy how many? ");
    double units = 0;
    askNumber(game, units, 0, owned);
    if (game.commandAborted) return;
    if (units <= 0) continue;
    std::array<int, 4> costs = materialCosts(kind);
    std::array<double, 4> salvage{};
    for (std::size_t i = 0; i < salvage.size(); ++i) salvage[i] = costs[i] * units / 2;
    con.printLine("Salvage value:");
    con.printLine("MET: " + number(salvage[0]) + " NON:" + number(salvage[1]) +
                  " IND:" + number(salvage[2]) + " TEC:" + number(salvage[3]));
    con.question("Scrap the " + name + "? ");
    if (!con.askYesNo()) continue;
    nation.setNuclearForce(kind, nation.nuclearForce(kind) - units);
    for (std::size_t i = 0; i < kMaterials.size(); ++i)
      nation.setDomesticStockpile(kMaterials[i], nation.domesticStockpile(kMaterials[i]) + salvage[i]);
  }
}

void upgradeDefense(Game& game) {
  Console& con = game.console;
  if (!checkDebtLimit(game)) return;
  NationRecord& nation = game.player();
  con.printLine("Defense is currently at " + number(nation.nuclearDefense()) + "%");
  con.printLine("Each point costs:");
  con.printLine("   $3,000,000");
  con.printLine("   5 units of metals");
  con.printLine("   7 units of nonmetals");
  con.printLine("   10 units of industry");
  con.printLine("   20 units of technology");
  showTreasury(game);
  showNationalStockpile(game);
  double most = truncMin(nation.domesticStockpile(kMetals) / kDefensePointMetals,
                         nation.domesticStockpile(kNonmetals) / kDefensePointNonmetals);
  most = truncMin(most, nation.domesticStockpile(kIndustry) / kDefensePointIndustry);
  most = truncMin(most, nation.domesticStockpile(kTechnology) / kDefensePointTechnology);
  most = truncMin(most, kMaxDefense - nation.nuclearDefense());
  // Mended: a stock in debt or a defense above 99 read from the file made the
  // range of the question empty, so no answer but Q was ever accepted; the
  // most that can be bought is then 0.
  if (most < 0) most = 0;
  con.question("Increase defense how many points? ");
  double points = 0;
  askNumber(game, points, 0, most);
  if (game.commandAborted || points == 0) return;
  nation.setDomesticStockpile(kMetals, nation.domesticStockpile(kMetals) - kDefensePointMetals * points);
  nation.setDomesticStockpile(kNonmetals,
                              nation.domesticStockpile(kNonmetals) - kDefensePointNonmetals * points);
  nation.setDomesticStockpile(kIndustry,
                              nation.domesticStockpile(kIndustry) - kDefensePointIndustry * points);
  nation.setDomesticStockpile(kTechnology,
                              nation.domesticStockpile(kTechnology) - kDefensePointTechnology * points);
  nation.setNuclearDefense(nation.nuclearDefense() + points);
  nation.setTreasury(nation.treasury() - kDefensePointDollars * points);
  showTreasury(game);
}

void setRetaliationLevels(Game& game) {
  Console& con = game.console;
  NationRecord& nation = game.player();
  con.printLine("Enter new nuclear retaliation levels for nuclear attacks");
  constexpr std::array<std::string_view, 3> kQuestions = {"on home country:  ", "on allies:  ",
                                                          "on friends:  "};
  for (int k = kRetaliateHome; k <= kRetaliateFriends; ++k) {
    con.question(kQuestions[static_cast<std::size_t>(k - 1)]);
    double level = nation.retaliationLevel(k);
    askNumber(game, level, 0, 100);
    if (game.commandAborted) return;
    nation.setRetaliationLevel(k, level);
  }
}

void viewNuclearForces(Game& game) {
  Console& con = game.console;
  const NationRecord& nation = game.player();
  for (int k = 1; k <= kNuclearKinds; ++k)
    con.printLine(std::string(nuclearWeaponNames[static_cast<std::size_t>(k)]) + ":  " +
                  number(nation.nuclearForce(k)));
  con.printLine("Defense:  " + number(nation.nuclearDefense()) + "%");
  con.printLine("Retaliation to attack on " + nation.nationName() + ":  " +
                number(nation.retaliationLevel(kRetaliateHome)) + "%");
  con.printLine("Retaliation to attack on ally:  " + number(nation.retaliationLevel(kRetaliateAllies)) +
                "%");
  con.printLine("Retaliation to attack on friend:  " +
                number(nation.retaliationLevel(kRetaliateFriends)) + "%");
}

namespace {

constexpr std::array<std::string_view, 8> kNuclearChoices = {
    "    [A]ttack enemy region", "    [B]uild forces",         "    [D]estroy forces",
    "    [H]elp",                "    [Q]uit to main menu",    "    [R]etaliation levels",
    "    [U]pgrade defense",     "    [V]iew forces",
};

constexpr std::array<MenuCommand, 6> kNuclearCommands = {{
    {'A', launchNuclearAttack},
    {'B', buildNuclearForces},
    {'D', scrapNuclearForces},
    {'R', setRetaliationLevels},
    {'U', upgradeDefense},
    {'V', viewNuclearForces},
}};

constexpr DepartmentMenu kNuclearMenu = {
    "Nuclear option [A,B,D,H,Q,R,U,V,?] ", "ABDHQRUV?", kNuclearChoices, "HELPN", kNuclearCommands,
};

}  // namespace

void runNuclearDepartment(Game& game) { runDepartmentLoop(game, kNuclearMenu); }

}  // namespace realm
