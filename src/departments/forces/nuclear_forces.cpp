/*
 * Ties the nuclear department's command letters to functions and hands that table to the shared
 * department loop. Building and scrapping go on to the shared arsenal code, which learns about the
 * weapons through nuclearKind and takes its wording from kNuclearWords. Defense points and
 * retaliation levels are handled here and written straight to the player's nation record once
 * answered. Weapon kinds run from 1 to kNuclearKinds, because entry 0 of the tables is unused.
 */
#include "departments/forces/nuclear_forces.hpp"

#include <array>
#include <string>
#include <string_view>

#include "console/menu.hpp"
#include "console/numbers.hpp"
#include "departments/civil/economy_shared.hpp"
#include "departments/forces/arsenal.hpp"
#include "departments/forces/nuclear_attack.hpp"
#include "departments/forces/nuclear_tables.hpp"
#include "world/arithmetic.hpp"

namespace realm {

namespace {

void showBuildCosts(Game& game) {
  showArsenalCosts(game, 1, kNuclearKinds, 17, nuclearWeaponLabels, nuclearCosts, &NationRecord::nuclearForce);
}

// Bundles what the arsenal code needs to handle one kind without knowing it is nuclear: name, unit
// cost, index, and the nation's getter and setter as member pointers. The kind indexes the tables
// unchecked, so it must be 1 to 5; 0 would give the nameless, free entry.
WeaponKind nuclearKind(int kind) {
  return {std::string(nuclearWeaponNames[static_cast<std::size_t>(kind)]), nuclearCosts[static_cast<std::size_t>(kind)],
          kind, &NationRecord::nuclearForce, &NationRecord::setNuclearForce};
}

constexpr ArsenalWords kNuclearWords{"Not enough commodities and/or money available to build ",
                                     "Build more nuclear weapons? ", "Scrap the ", "? "};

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
      // Of the keys accepted above only ? has no case of its own: it lists the costs and the loop
      // asks again.
      default: showBuildCosts(game); break;
    }
  }
}

}  // namespace

void buildNuclearForces(Game& game) { buildArsenal(game, chooseKindToBuild, nuclearKind, kNuclearWords); }

void scrapNuclearForces(Game& game) { scrapArsenal(game, 1, kNuclearKinds, nuclearKind, kNuclearWords); }

void upgradeDefense(Game& game) {
  Console& con = game.console;
  // The only money check in this function: the limit on points worked out below counts commodities
  // and the defense ceiling, not dollars.
  if (!checkDebtLimit(game)) return;
  NationRecord& nation = game.player();
  con.printLine("Defense is currently at " + numberText(nation.nuclearDefense()) + "%");
  con.printLine("Each point costs:");
  con.printLine("   $3,000,000");
  con.printLine("   5 units of metals");
  con.printLine("   7 units of nonmetals");
  con.printLine("   10 units of industry");
  con.printLine("   20 units of technology");
  showTreasury(game);
  showNationalStockpile(game);
  // The scarcest commodity sets the limit, then the room left under the ceiling. With 100 metals,
  // 70 nonmetals, 300 industry and 500 technology the quotients are 20, 10, 30 and 25, giving 10;
  // a defense of 95 then cuts that to 4.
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
  // Nothing has been changed up to here, so an aborted question or an answer of 0 leaves the
  // nation as it was.
  if (game.commandAborted || points == 0) return;
  // Each stock pays its own rate per point: 4 points take 20 metals, 28 nonmetals, 40 industry, 80
  // technology and $12,000,000.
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
    // The level constants start at 1 and the questions at 0, hence k - 1.
    con.question(kQuestions[static_cast<std::size_t>(k - 1)]);
    double level = nation.retaliationLevel(k);
    askNumber(game, level, 0, 100);
    // Each level is stored as soon as it is answered, so aborting at the allies question keeps the
    // new home level and leaves the other two unchanged.
    if (game.commandAborted) return;
    nation.setRetaliationLevel(k, level);
  }
}

void viewNuclearForces(Game& game) {
  Console& con = game.console;
  const NationRecord& nation = game.player();
  for (int k = 1; k <= kNuclearKinds; ++k)
    con.printLine(std::string(nuclearWeaponNames[static_cast<std::size_t>(k)]) + ":  " +
                  numberText(nation.nuclearForce(k)));
  con.printLine("Defense:  " + numberText(nation.nuclearDefense()) + "%");
  con.printLine("Retaliation to attack on " + nation.nationName() + ":  " +
                numberText(nation.retaliationLevel(kRetaliateHome)) + "%");
  con.printLine("Retaliation to attack on ally:  " + numberText(nation.retaliationLevel(kRetaliateAllies)) +
                "%");
  con.printLine("Retaliation to attack on friend:  " +
                numberText(nation.retaliationLevel(kRetaliateFriends)) + "%");
}

namespace {

constexpr std::array<std::string_view, 8> kNuclearChoices = {
    "    [A]ttack enemy region", "    [B]uild forces",         "    [D]estroy forces",
    "    [H]elp",                "    [Q]uit to main menu",    "    [R]etaliation levels",
    "    [U]pgrade defense",     "    [V]iew forces",
};

// H, Q and ? are valid menu keys but have no entry here, as no function of this department serves
// them.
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
