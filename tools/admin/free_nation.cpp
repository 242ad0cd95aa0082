/*
 * Changes the leader's name in the loaded state only; the caller must save it.
 */
#include "admin/free_nation.hpp"

namespace realm::admin {

bool freeNation(GameState& state, int n) {
  NationRecord& nation = state.nation(n);
  if (nation.leaderName() == kLeaderless) return false;
  nation.setLeaderName(kLeaderless);
  return true;
}

}  // namespace realm::admin
