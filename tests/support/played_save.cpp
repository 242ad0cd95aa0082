/*
 * Loads a world, overwrites figures in each nation, region and the world record with fixed values,
 * and saves it, so repeated runs set the same figures.
 */
#include "support/played_save.hpp"

#include "world/game_state.hpp"
#include "world/world_files.hpp"

namespace realm::testing {

void loadPlayAndSave(const std::filesystem::path& directory) {
  GameState visit;
  visit.directory = directory;
  loadWorld(visit);
  for (int n = 1; n <= kNations; ++n) visit.nation(n).setTreasury(777);
  for (int r = 1; r <= kRegions; ++r) visit.region(r).setMen(5);
  visit.world.setYear(2001);
  recomputeWorldPopulation(visit);
  saveWorld(visit);
}

}  // namespace realm::testing
