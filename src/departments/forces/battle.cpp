#include "departments/forces/battle.hpp"

#include <string>

#include "text/number_format.hpp"
#include "world/arithmetic.hpp"

namespace realm {

namespace {

double& at(ForceArray& forces, int k) { return forces[static_cast<std::size_t>(k)]; }

double strength(const ForceArray& f) {
  return forceStrength(f[kTroops], f[kTanks], f[kPlanes], f[kShips]);
}

// A loss drawn from `count` units at `rate` percent; a fresh draw at every call.
double randomLoss(Game& game, double count, double rate) {
  return wholePart(game.random.real() * count * rate / 100);
}

// Losses one side inflicts: the three terms in the order troops, tanks,
// planes, each with its own draw.
double inflicted(Game& game, const ForceArray& from, double troopRate, double tankRate,
                 double planeRate) {
  double troops = randomLoss(game, from[kTroops], troopRate);
  double tanks = randomLoss(game, from[kTanks], tankRate);
  double planes = randomLoss(game, from[kPlanes], planeRate);
  return troops + tanks + planes;
}

void showArmy(Game& game, std::string_view start, const ForceArray& f) {
  Console& con = game.console;
  con.print(std::string(start) + numberText(f[kTroops]) + " troop(s), ");
  con.printLine(numberText(f[kTanks]) + " tank(s), and " + numberText(f[kPlanes]) + " plane(s) left.");
  con.printLine("(Total strength:  " + numberText(strength(f)) + ")");
}

bool askContinue(Game& game) {
  game.console.question("Continue the attack? ");
  return game.console.askYesNo();
}

// One land round: losses from the units at the start of the round, then the
// state of both armies and, while the attacker is not yet winning, the
// continue question.
struct LandRound {
  // No question was asked, or the caller answered Yes.
  bool goOn = true;
  // The round took no unit from either army and asked nothing: the next one
  // would be the same round again.
  bool sameRoundAgain = false;
};

LandRound fightLandRound(Game& game, ForceArray& a, ForceArray& d, double f) {
  game.console.printLine("Your army attacks the enemy forces.");
  double aPlanes = truncMin(inflicted(game, d, 0.1 * f, 0.5 * f, 3 * f), a[kPlanes]);
  double dPlanes = truncMin(inflicted(game, a, 0.1, 0.5, 3) + 1, d[kPlanes]);
  double aTanks = truncMin(inflicted(game, d, 0.02 * f, 2 * f, 4 * f), a[kTanks]);
  double dTanks = truncMin(inflicted(game, a, 0.02, 2, 4) + 1, d[kTanks]);
  double aTroops = truncMin(inflicted(game, d, 4 * f, 25 * f, 100 * f), a[kTroops]);
  double dTroops = truncMin(inflicted(game, a, 4, 25, 100) + 1, d[kTroops]);
  // Intended: the weight 2 of an attack on rebels also spares the attacker
  // the one unit of every kind that a side otherwise always loses.
  if (f != 2) {
    aPlanes = truncMin(aPlanes + 1, a[kPlanes]);
    aTanks = truncMin(aTanks + 1, a[kTanks]);
    aTroops = truncMin(aTroops + 1, a[kTroops]);
  }
  at(a, kPlanes) -= aPlanes;
  at(a, kTanks) -= aTanks;
  at(a, kTroops) -= aTroops;
  at(d, kPlanes) -= dPlanes;
  at(d, kTanks) -= dTanks;
  at(d, kTroops) -= dTroops;
  showArmy(game, "Your army has ", a);
  showArmy(game, "The enemy army has ", d);
  const bool asked = 5 * f * strength(d) > strength(a);
  LandRound round;
  round.goOn = !asked || askContinue(game);
  const bool anyLost = aPlanes != 0 || aTanks != 0 || aTroops != 0 || dPlanes != 0 || dTanks != 0 || dTroops != 0;
  round.sameRoundAgain = !anyLost && !asked;
  return round;
}

}  // namespace

ForceArray nationForces(const NationRecord& nation) {
  ForceArray forces{};
  for (int k = kTroops; k <= kShips; ++k) forces[static_cast<std::size_t>(k)] = nation.force(k);
  return forces;
}

void storeNationForces(NationRecord& nation, const ForceArray& forces) {
  for (int k = kTroops; k <= kShips; ++k) nation.setForce(k, forces[static_cast<std::size_t>(k)]);
}

ForceArray regionRebels(const RegionRecord& region) {
  ForceArray forces{};
  for (int k = kTroops; k <= kShips; ++k) forces[static_cast<std::size_t>(k)] = region.rebelForce(k);
  return forces;
}

void storeRegionRebels(RegionRecord& region, const ForceArray& forces) {
  for (int k = kTroops; k <= kShips; ++k) region.setRebelForce(k, forces[static_cast<std::size_t>(k)]);
}

BattleOutcome fightBattle(Game& game, ForceArray& attacker, ForceArray& defender,
                          double defenderFactor) {
  Console& con = game.console;
  const double f = defenderFactor;
  bool goOn = true;
  double ratio = attacker[kPlanes] / (defender[kPlanes] + 1);
  if (attacker[kShips] > 0 && defender[kShips] > 0)
    goOn = navalBattle(game, at(attacker, kShips), at(defender, kShips), ratio);
  if (goOn && attacker[kShips] > 0.5) con.printLine("The enemy fleet is vanquished.");
  if (!(attacker[kShips] >= 10 && goOn)) {
    con.printLine(
        "You must have a fleet of at least 10 ships with a 2-1 fleet ratio for a mainland attack");
    return BattleOutcome::kStalemate;
  }
  for (;;) {
    const LandRound round = fightLandRound(game, attacker, defender, f);
    bool armyGone = attacker[kTroops] <= 0 && attacker[kTanks] <= 0 && attacker[kPlanes] <= 0;
    if (armyGone || strength(attacker) > 5 * f * strength(defender) || !round.goOn) break;
    // Mended: a side with less than one unit of every kind (the half troop of
    // rebels a capture and calm months leave) loses nothing, and an attacker
    // on rebels that small loses nothing either; at exactly 5 x f times their
    // strength no question is asked, so the same round came round for ever at
    // full speed. A round that takes no unit from either army and asks no
    // question now ends the rounds, and the outcome test decides; a Yes
    // always fights the next round.
    if (round.sameRoundAgain) break;
  }
  // Intended: the defeat test leaves out the defender's weight; only the
  // victory test uses it.
  if (5 * strength(defender) > strength(attacker)) return BattleOutcome::kDefeat;
  if (5 * f * strength(defender) < strength(attacker)) return BattleOutcome::kVictory;
  return BattleOutcome::kStalemate;
}

bool navalBattle(Game& game, double& ownShips, double& enemyShips, double airCoverRatio) {
  Console& con = game.console;
  con.printLine("Air cover ratio is " + numberText(airCoverRatio * 100) + "%");
  double cover = airCoverRatio + (1 - airCoverRatio) / 2;
  if (ownShips <= 0 || enemyShips <= 0) return true;
  for (;;) {
    con.printLine("Your navy of " + numberText(ownShips) + " ships attacks the enemy fleet of " +
                  numberText(enemyShips) + " ships.");
    double ownLost = truncMin(randomLoss(game, enemyShips, 30) + 1, ownShips);
    double enemyLost = truncMin(randomLoss(game, ownShips, 20) * cover + 1, enemyShips);
    ownShips -= ownLost;
    enemyShips -= enemyLost;
    con.printLine("Your fleet lost " + numberText(ownLost) + " ship(s).");
    con.printLine("The enemy navy lost " + numberText(enemyLost) + " ship(s).");
    // Intended: asked whenever both fleets are left, even after the round
    // that gave the two-to-one superiority ending the sea battle; a No then
    // still keeps the army from landing.
    const bool goOn = !(ownShips > 0 && enemyShips > 0) || askContinue(game);
    if (ownShips <= 0 || enemyShips <= 0 || ownShips > 2 * enemyShips || !goOn) return goOn;
  }
}

}  // namespace realm
