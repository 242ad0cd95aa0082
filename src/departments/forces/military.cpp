/*
 * Maps the keys of the military menu to handlers that work on the current player's nation record.
 * Building and scrapping are handed to the shared arsenal routines, which get the weapon kinds,
 * costs and wording from the tables and small functions here. The embargo, air strike and troop
 * handlers ask all their questions first and store only after the last answer, so backing out
 * leaves the game state as it was. Embargoes and drafts move ships or men between two stores and
 * keep their sum, while an air strike destroys on both sides.
 */
#include "departments/forces/military.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "console/menu.hpp"
#include "console/numbers.hpp"
#include "departments/civil/economy_shared.hpp"
#include "departments/civil/picker.hpp"
#include "departments/forces/arsenal.hpp"
#include "departments/forces/attack.hpp"
#include "departments/forces/weapon_tables.hpp"
#include "world/arithmetic.hpp"
#include "world/side_stores.hpp"

namespace realm {

namespace {

std::string weaponName(int kind) { return std::string(weaponNames[static_cast<std::size_t>(kind)]); }

void showBuildCosts(Game& game) {
  showArsenalCosts(game, kTanks, kShips, 8, weaponLabels, conventionalCosts, &NationRecord::force);
}

// Bundles a kind's name, cost and number with pointers to the nation's getter and setter, so the
// arsenal code can read and change the stock without knowing which forces it handles.
WeaponKind conventionalKind(int kind) {
  return {weaponName(kind), conventionalCosts[static_cast<std::size_t>(kind)], kind, &NationRecord::force,
          &NationRecord::setForce};
}

constexpr ArsenalWords kMilitaryWords{"Not enough commodities available to build ", "Build more weapons? ",
                                      "Destroy the ", "?"};

// The kind chosen at "Build what", or 0 for Q.
int chooseKindToBuild(Game& game) {
  Console& con = game.console;
  for (;;) {
    con.menuPrompt("Build what [T,P,Q,S,?] ");
    switch (con.readMenuKey("TPQS?")) {
      case 'T': return kTanks;
      case 'P': return kPlanes;
      case 'S': return kShips;
      // Zero is free to mean no choice, because index 0 is not a force.
      case 'Q': return 0;
      // The ? key lands here: the costs are shown and the loop asks again.
      default: showBuildCosts(game); break;
    }
  }
}

constexpr std::array<std::string_view, 10> kMilitaryChoices = {
    "    [A]ttack enemy region",       "    [B]uild weapons",     "    [D]estroy weapons",
    "    [E]mbargo levels",            "    [H]elp",              "    attack embargoing [N]avies",
    "    [Q]uit to main menu",         "    air[S]trike enemy region",
    "    change [T]roop size",         "    [V]iew military",
};

// A new command needs its row here and also its key in the prompt and key string of kMilitaryMenu
// and its line in kMilitaryChoices. H, Q and ? are accepted keys without a row.
constexpr std::array<MenuCommand, 8> kMilitaryCommands = {{
    {'A', attackRegion},
    {'B', buildWeapons},
    {'D', destroyWeapons},
    {'E', setEmbargo},
    {'N', breakEmbargo},
    {'S', airStrike},
    {'T', changeTroopSize},
    {'V', viewMilitary},
}};

constexpr DepartmentMenu kMilitaryMenu{"Military command [A,B,D,E,H,N,Q,S,T,V,?] ", "ABDHENQSTV?",
                                       kMilitaryChoices, "HELPM", kMilitaryCommands};

}  // namespace

void runMilitaryDepartment(Game& game) { runDepartmentLoop(game, kMilitaryMenu); }

void buildWeapons(Game& game) { buildArsenal(game, chooseKindToBuild, conventionalKind, kMilitaryWords); }

// The range starts at tanks, so troops cannot be scrapped here; they leave the army through
// changeTroopSize.
void destroyWeapons(Game& game) { scrapArsenal(game, kTanks, kShips, conventionalKind, kMilitaryWords); }

void setEmbargo(Game& game) {
  Console& con = game.console;
  NationRecord& nation = game.player();
  double freeShips = nation.force(kShips);
  const std::optional<int> pickedNation =
      pickNation(game, "Change embargo on ", PostureFilter::kAtWar, NationView::kEmbargoes);
  if (!pickedNation) return;
  const int target = *pickedNation;
  const std::string targetName = game.state.nation(target).nationName();
  double current = nation.embargoShips(target);
  con.printLine("You have " + numberText(freeShips) + " ships available in your navy.");
  con.printLine("You have " + numberText(current) + " ships embargoing " + targetName);
  con.question("How many ships do you want to embargo " + targetName + " with? ");
  double ships = current;
  // Ships already on this embargo count as available again, so the answer is the new total and not
  // an addition. With 10 free and 5 embargoing, up to 15 may be given; 12 leaves 3 in the navy.
  askNumber(game, ships, 0, freeShips + current);
  if (game.commandAborted) return;
  nation.setEmbargoShips(target, ships);
  nation.setForce(kShips, freeShips + current - ships);
  // News is written only when an embargo begins or ends; going from 5 ships to 12 passes silently.
  if (current == 0 && ships > 0)
    writeNews(game.state, nation.nationName() + " embargoed " + targetName);
  else if (current > 0 && ships == 0)
    writeNews(game.state, nation.nationName() + " lifted its embargo on " + targetName);
}

void airStrike(Game& game) {
  Console& con = game.console;
  GameState& state = game.state;
  NationRecord& nation = game.player();
  const std::optional<int> pickedRegion =
      pickRegion(game, "Bomb ", PostureFilter::kHostile, RegionView::kWorth, FilterSense::kNotMyPosture);
  if (!pickedRegion) return;
  const int r = *pickedRegion;
  RegionRecord& region = state.region(r);
  const NationRecord& target = state.nation(region.owner());
  con.question("Use how many planes, up to " + numberText(nation.force(kPlanes)) + "? ");
  double planes = 0;
  askNumber(game, planes, 0, nation.force(kPlanes));
  if (game.commandAborted || planes == 0) return;
  con.menuPrompt("[P]opulation centers or [F]actories? ");
  char aim = con.readMenuKey("PFQ");
  if (aim == 'Q') return;
  con.printLine("Encountering enemy air defenses...");
  double lost = wholePart(game.random.real() * planes);
  // The whole air forces are compared, not just the planes sent. Both halvings can apply: a drawn
  // loss of 8 becomes 4, then 2 against a target with fewer than 3 planes.
  if (target.force(kPlanes) < nation.force(kPlanes)) lost = lost / 2;
  if (target.force(kPlanes) < 3) lost = lost / 2;
  // The added one makes every raid cost something, even when the draw gives 0.
  lost = truncMin(lost, planes) + 1;
  con.print("You lost " + numberText(lost) + " plane(s) in the raid...");
  // The loss is stored before any bomb falls, so a raid with no survivors still pays for it.
  nation.setForce(kPlanes, nation.force(kPlanes) - lost);
  planes -= lost;
  if (planes == 0) {
    con.printLine("No planes left to bomb with.");
    return;
  }
  // Intended: a raid writes no news, sends no message and leaves the world
  // population as it was until its next recomputation.
  if (aim == 'P') {
    // Each surviving plane counts for one percent of the drawn figure, and planes beyond 100 add
    // nothing.
    double percent = truncMin(100, planes);
    double people = nearest(region.men() + region.womenAndKids());
    double drawn = game.random.below(clampToInt(people));
    double killed = wholePart(drawn * percent / 100);
    // With 40 planes left and 5000 drawn, 2000 die: 1333 women and children and 667 men.
    con.printLine("but killed " + numberText(killed) + " people!");
    // Mended: the dead were taken two thirds from the women and children and
    // one third from the men whatever their numbers, so a region of few men
    // could be left with fewer than none; neither figure now falls below 0.
    region.setWomenAndKids(std::max(0.0, region.womenAndKids() - nearest(2 * killed / 3)));
    region.setMen(std::max(0.0, region.men() - nearest(killed / 3)));
  } else {
    int commodity = game.random.below(kCommodities) + 1;
    double strikes = game.random.below(10) + 1;
    // Both the planes and a draw from 1 to 10 limit the damage: 12 planes and a draw of 7 give 4 +
    // 1 = 5 points. The next step caps that at the development present, so it cannot go negative.
    double points = truncMin(planes / 3, strikes) + 1;
    double cut = truncMin(points, region.development(commodity));
    con.printLine("but reduced production of " +
                  std::string(kCommodityNames[static_cast<std::size_t>(commodity)]) + " by " +
                  numberText(cut) + " units!");
    region.setDevelopment(commodity, region.development(commodity) - cut);
  }
}

void changeTroopSize(Game& game) {
  Console& con = game.console;
  NationRecord& nation = game.player();
  const std::optional<int> pickedRegion =
      pickRegion(game, "Transfer soldiers to/from ", PostureFilter::kSelf, RegionView::kEligibleMen);
  if (!pickedRegion) return;
  const int r = *pickedRegion;
  RegionRecord& region = game.state.region(r);
  con.printLine("Army has " + numberText(nation.troops()) + " men in it.");
  con.printLine(region.regionName() + " has " + numberText(region.men()) + " eligible men.");
  con.printLine("(Positive for draft, negative for discharge)");
  con.question("How many soldiers do you wish to transfer? ");
  double soldiers = 0;
  // The bounds keep both sides from falling below zero: a discharge can empty the army, a draft
  // can take all the region's men.
  askNumber(game, soldiers, -nation.troops(), region.men());
  if (game.commandAborted) return;
  // The same signed number is added here and subtracted from the region: -100 turns an army of 500
  // into 400 and gives the region 100 men.
  nation.setForce(kTroops, nation.troops() + soldiers);
  region.setMen(region.men() - soldiers);
  con.printLine("Army now has " + numberText(nation.troops()) + " men in it.");
  con.printLine(region.regionName() + " now has " + numberText(region.men()) + " eligible men left in it.");
}

void viewMilitary(Game& game) {
  Console& con = game.console;
  const NationRecord& nation = game.player();
  for (int k = kTroops; k <= kShips; ++k) con.printLine(weaponName(k) + ":  " + numberText(nation.force(k)));
  con.printLine("Total strength:  " + numberText(nationForceStrength(nation)));
  // Embargoing ships were taken out of the navy by setEmbargo, so these come on top of the ship
  // count above.
  for (int j = 1; j <= kNations; ++j)
    if (nation.embargoShips(j) > 0)
      con.printLine("You have " + numberText(nation.embargoShips(j)) + " ships embargoing " +
                    game.state.nation(j).nationName());
}

}  // namespace realm
