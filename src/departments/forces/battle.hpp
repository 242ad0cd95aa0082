#pragma once
#include <array>

#include "console/game.hpp"

// The battle engine: land rounds after a naval phase, shared by the attack
// on a region and the attack on rebels.

namespace realm {

// Troops, tanks, planes, ships at [kTroops..kShips]; [0] unused.
using ForceArray = std::array<double, 5>;

ForceArray nationForces(const NationRecord& nation);
void storeNationForces(NationRecord& nation, const ForceArray& forces);
ForceArray regionRebels(const RegionRecord& region);
void storeRegionRebels(RegionRecord& region, const ForceArray& forces);

// How a battle ended, seen from the attacker.
enum class BattleOutcome { kStalemate, kVictory, kDefeat };

// Fights attacker against defender in place and returns how it ended.
BattleOutcome fightBattle(Game& game, ForceArray& attacker, ForceArray& defender,
                          double defenderFactor);

// Fleet against fleet, both counts in place. False when the caller answered
// No to the continue question of the last round; true otherwise, also when
// there was no round to fight.
bool navalBattle(Game& game, double& ownShips, double& enemyShips, double airCoverRatio);

}  // namespace realm
