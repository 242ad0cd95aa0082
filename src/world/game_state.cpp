/*
 * Derives totals and display text from the loaded records, scanning nations and regions from 1
 * because slot 0 is unused. Worth and strength are computed afresh on each call. World population
 * and the date text are stored results instead, so they stay stale after a change until their
 * functions run again.
 */
#include "world/game_state.hpp"

#include "text/number_format.hpp"

namespace realm {

int countRegions(const GameState& state, int n) {
  int count = 0;
  for (int r = 1; r <= kRegions; ++r)
    if (state.region(r).owner() == n) ++count;
  return count;
}

double regionWorth(const RegionRecord& region) {
  double worth = 0;
  for (int k = 1; k <= kCommodities; ++k)
    worth += region.development(k) * kDevelopmentWorth[static_cast<std::size_t>(k)];
  return worth;
}

double nationWorth(const GameState& state, int n) {
  double worth = 0;
  for (int r = 1; r <= kRegions; ++r)
    if (state.region(r).owner() == n) worth += regionWorth(state.region(r));
  // The treasury can be negative, so a nation in debt may be worth less than its regions, even
  // below zero.
  return worth + state.nation(n).treasury();
}

// 10 troops, 2 tanks and 1 plane give 10 + 50 + 50 = 110.
double forceStrength(double troops, double tanks, double planes, double /*ships*/) {
  return troops + 25 * tanks + 50 * planes;
}

double nationForceStrength(const NationRecord& nation) {
  return forceStrength(nation.force(kTroops), nation.force(kTanks), nation.force(kPlanes),
                       nation.force(kShips));
}

double rebelStrength(const RegionRecord& region) {
  return forceStrength(region.rebelForce(kTroops), region.rebelForce(kTanks),
                       region.rebelForce(kPlanes), region.rebelForce(kShips));
}

void recomputeWorldPopulation(GameState& state) {
  double total = 0;
  for (int r = 1; r <= kRegions; ++r) {
    const RegionRecord& region = state.region(r);
    total += region.men() + region.womenAndKids() + region.rebelForce(kTroops);
  }
  for (int n = 1; n <= kNations; ++n) total += state.nation(n).troops();
  state.world.setWorldPopulation(total);
}

std::string gameDateText(int month, int year) {
  // A month outside 1..12 would index past the names, so it yields an empty name and the text
  // begins with the blank.
  std::string name = (month >= 1 && month <= 12) ? std::string(kMonthNames[static_cast<std::size_t>(month)])
                                                 : std::string();
  return name + " " + formatNumber(year, 0);
}

void refreshGameDate(GameState& state) {
  state.gameDate = gameDateText(state.world.month(), state.world.year()).substr(0, 10);
}

}  // namespace realm
