#include "departments/forces/battle.hpp"

namespace realm {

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

// Placeholders until the battle engine is built.
void fightBattle(Game& game, ForceArray&, ForceArray&, double) { game.battleOutcome = 0; }
void navalBattle(Game& game, double&, double&, double) { game.lastAnswer = false; }

}  // namespace realm
