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

// Fights attacker against defender in place and sets game.battleOutcome:
// 0 stalemate, 1 the attacker won, 2 the attacker was beaten.
void fightBattle(Game& game, ForceArray& attacker, ForceArray& defender, double defenderFactor);

// Fleet against fleet; leaves the caller's last continue answer in
// game.lastAnswer.
void navalBattle(Game& game, double& ownShips, double& enemyShips, double airCoverRatio);

}  // namespace realm
