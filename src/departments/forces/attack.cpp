#include "departments/forces/attack.hpp"

#include <array>
#include <string>

#include "console/numbers.hpp"
#include "departments/civil/economy_shared.hpp"
#include "departments/civil/picker.hpp"
#include "departments/forces/battle.hpp"
#include "departments/forces/weapon_tables.hpp"
#include "world/arithmetic.hpp"
#include "world/side_stores.hpp"

namespace realm {

namespace {

std::size_t index(int k) { return static_cast<std::size_t>(k); }

// The six commodities an attack with the committed units consumes.
std::array<double, kCommodities + 1> attackCosts(const ForceArray& units) {
  double troops = units[index(kTroops)], tanks = units[index(kTanks)];
  double planes = units[index(kPlanes)], ships = units[index(kShips)];
  std::array<double, kCommodities + 1> costs{};
  // Take 1000 troops, 10 tanks, 5 planes and 2 ships: energy is 2 + 10 + 10 + 6 = 28 here, and the
  // division by 5 below makes it 5. Agriculture is 4 here and ends as 0, so a small attack can be
  // free in some commodities.
  costs[kAgriculture] = wholePart(2 * troops / 500);
  costs[kEnergy] = wholePart(troops / 500) + tanks + 2 * planes + 3 * ships;
  costs[kMetals] = tanks + planes + 2 * ships;
  costs[kNonmetals] = wholePart(troops / 500) + 2 * tanks + 3 * planes + 5 * ships;
  costs[kIndustry] = 3 * tanks + 3 * planes + 4 * ships;
  costs[kTechnology] = tanks + planes + ships;
  for (int k = 1; k <= kCommodities; ++k) costs[index(k)] = wholePart(costs[index(k)] / 5);
  return costs;
}

// Adds to the present force instead of overwriting it, so battle losses stand. When no battle was
// fought, it restores the former counts exactly.
void giveBack(NationRecord& nation, const ForceArray& heldBack) {
  for (int k = kTroops; k <= kShips; ++k) nation.setForce(k, nation.force(k) + heldBack[index(k)]);
}

// Asks how many units of each kind take part; false when a question was
// aborted. Nothing is changed here.
bool chooseCommitted(Game& game, ForceArray& committed) {
  const NationRecord& nation = game.player();
  for (int k = kTroops; k <= kShips; ++k) {
    double count = nation.force(k);
    game.console.question("Use how many " + std::string(weaponNames[index(k)]) + " [0.." +
                          numberText(count) + "]? ");
    double answer = 0;
    askNumber(game, answer, 0, count);
    if (game.commandAborted) return false;
    committed[index(k)] = answer;
  }
  return true;
}

// Lists the cost, shows the stockpile and asks for confirmation; an attack
// the stockpile cannot pay for is answered no.
bool confirmAttack(Game& game, const std::array<double, kCommodities + 1>& costs) {
  Console& con = game.console;
  const NationRecord& nation = game.player();
  // The result is held until after the cost and the stockpile are printed, so the player sees what
  // is lacking before the refusal.
  bool affordable = true;
  for (int k = 1; k <= kCommodities; ++k)
    if (nation.domesticStockpile(k) < costs[index(k)]) affordable = false;
  con.printLine("The attack will consume:");
  for (int k = 1; k <= kCommodities; ++k)
    con.printLine("   " + numberText(costs[index(k)]) + " units of " +
                  std::string(kCommodityNames[index(k)]));
  showNationalStockpile(game);
  con.question("Go through with the attack? ");
  if (!affordable) {
    con.printLine("No (not enough commodities in national stockpile)");
    return false;
  }
  return con.askYesNo();
}

// The units kept out of a battle: the attacker's uncommitted units and a
// quarter of the defender's forces.
struct HeldBack {
  ForceArray own{};
  ForceArray enemy{};
};

// Takes the held-back units off both nations for the time of the battle.
HeldBack holdBack(NationRecord& nation, NationRecord& defender, const ForceArray& committed) {
  HeldBack held;
  for (int k = kTroops; k <= kShips; ++k) {
    held.own[index(k)] = nation.force(k) - committed[index(k)];
    nation.setForce(k, committed[index(k)]);
    held.enemy[index(k)] = wholePart(defender.force(k) / 4);
    defender.setForce(k, defender.force(k) - held.enemy[index(k)]);
  }
  return held;
}

void giveBackHeld(NationRecord& nation, NationRecord& defender, const HeldBack& held) {
  giveBack(nation, held.own);
  giveBack(defender, held.enemy);
}

void payAttack(NationRecord& nation, const std::array<double, kCommodities + 1>& costs) {
  for (int k = 1; k <= kCommodities; ++k)
    nation.setDomesticStockpile(k, nation.domesticStockpile(k) - costs[index(k)]);
}

// Tells the caller and the news how the battle went; a victory hands the
// region over and a tenth of its men desert to the rebels.
void reportOutcome(Game& game, BattleOutcome outcome, RegionRecord& region, const NationRecord& nation,
                   const NationRecord& defender) {
  Console& con = game.console;
  GameState& state = game.state;
  const std::string regionName = region.regionName();
  writeNews(state, "*** Conflict in " + regionName);
  switch (outcome) {
    case BattleOutcome::kVictory: {
      con.printLine("Victory!  " + nation.nationName() + " now controls " + regionName + ".");
      writeNews(state, "   " + nation.nationName() + " defeated " + defender.nationName() +
                           " and took the region.");
      region.setOwner(state.playerNation);
      double deserters = region.men() / 10;
      region.setMen(region.men() - deserters);
      region.setRebelForce(kTroops, region.rebelForce(kTroops) + deserters);
      break;
    }
    case BattleOutcome::kDefeat:
      con.printLine("Miserable defeat.");
      writeNews(state, "   " + defender.nationName() + " decisively defeated the invader, " +
                           nation.nationName() + ".");
      break;
    case BattleOutcome::kStalemate:
      con.printLine("Stalemate.");
      writeNews(state, "   " + defender.nationName() + " and " + nation.nationName() +
                           " fought to a standstill.");
      break;
  }
}

}  // namespace

void attackRegion(Game& game) {
  Console& con = game.console;
  GameState& state = game.state;
  NationRecord& nation = game.player();
  if (nation.attacksLeft() <= 0) {
    con.printLine("Your army may not attack again this month.");
    return;
  }
  if (checkShipEmbargo(game)) return;
  const std::optional<int> pickedRegion =
      pickRegion(game, "Attack ", PostureFilter::kHostile, RegionView::kWorth, FilterSense::kNotMyPosture);
  if (!pickedRegion) return;
  const int r = *pickedRegion;
  RegionRecord& region = state.region(r);
  const int defenderId = region.owner();
  NationRecord& defender = state.nation(defenderId);

  ForceArray committed{};
  if (!chooseCommitted(game, committed)) return;
  const HeldBack held = holdBack(nation, defender, committed);

  std::array<double, kCommodities + 1> costs = attackCosts(committed);
  if (!confirmAttack(game, costs)) {
    giveBackHeld(nation, defender, held);
    return;
  }
  payAttack(nation, costs);

  ForceArray attacker = nationForces(nation);
  ForceArray defending = nationForces(defender);
  double weight = 10.0 / (countRegions(state, defenderId) + 5);
  const BattleOutcome outcome = fightBattle(game, attacker, defending, weight);
  storeNationForces(nation, attacker);
  storeNationForces(defender, defending);

  reportOutcome(game, outcome, region, nation, defender);
  // Intended: the world population is recounted while the units kept out of
  // the battle are still away, so the total leaves out every held-back
  // soldier of both sides until its next recount (at the next visit or
  // monthly turn), as an air strike's total waits for it too.
  recomputeWorldPopulation(state);
  giveBackHeld(nation, defender, held);
  nation.setAttacksLeft(nation.attacksLeft() - 1);
}

void breakEmbargo(Game& game) {
  Console& con = game.console;
  GameState& state = game.state;
  NationRecord& nation = game.player();
  if (!checkShipEmbargo(game)) {
    con.printLine("No embargoes against you.");
    return;
  }
  const std::optional<int> pickedNation =
      pickNation(game, "Break embargo of ", PostureFilter::kAtWar, NationView::kEmbargoes);
  if (!pickedNation) return;
  const int t = *pickedNation;
  NationRecord& target = state.nation(t);
  const int player = state.playerNation;
  if (target.embargoShips(player) == 0) {
    con.printLine(target.nationName() + " has no ships embargoing you.");
    return;
  }
  double ratio = nation.force(kPlanes) / (target.force(kPlanes) + 1);
  double ownShips = nation.force(kShips);
  double enemyShips = target.embargoShips(player);
  // The fight goes on until a fleet is gone or the caller stops; a fleet
  // read as below zero counts as gone, so the loop always ends.
  // Mended: an embargo already below zero ships was broken or not by the
  // answer to whatever question came before the command; with no round to
  // fight nobody stops, and the fleet that is gone counts as beaten.
  bool goOn = true;
  do {
    goOn = navalBattle(game, ownShips, enemyShips, ratio);
  } while (goOn && ownShips > 0 && enemyShips > 0);
  nation.setForce(kShips, ownShips);
  target.setEmbargoShips(player, enemyShips);
  if (goOn && ownShips > 0) {
    con.printLine("Embargo broken!");
    sendMessage(state, nation.nationName() + " broke your embargo.", 21, t);
  }
  writeNews(state, nation.nationName() + " attacked the embargo of " + target.nationName());
}

}  // namespace realm
