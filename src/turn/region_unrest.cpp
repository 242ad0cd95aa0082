#include "turn/region_unrest.hpp"

#include <cmath>
#include <string>

#include "console/numbers.hpp"
#include "world/arithmetic.hpp"
#include "world/side_stores.hpp"

namespace realm {

namespace {

// 5 pi / 7: a nation at 0.7 of the reference gets no bonus, one at 1.4 of it
// the full bonus of 20.
constexpr double kUnrestWave = 2.2439947525636;

// Picks the nation a revolting region joins: the richer nations than its
// owner in order, each later one replacing the earlier choice when a draw is
// above 0.3; when none is richer, a random other nation.
int revoltTarget(Game& game, int old) {
  const GameState& state = game.state;
  double oldWorth = nationWorth(state, old);
  int target = 0;
  for (int i = 1; i <= kNations; ++i) {
    if (nationWorth(state, i) > oldWorth) {
      if (target == 0)
        target = i;
      else if (game.random.real() > 0.3)
        target = i;
    }
  }
  while (target == 0 || target == old) target = game.random.below(kNations) + 1;
  return target;
}

}  // namespace

double worthPerRegion(const GameState& state, int n) {
  return nationWorth(state, n) / (countRegions(state, n) + 1);
}

double meanWorthPerRegion(const GameState& state) {
  double sum = 0;
  for (int n = 1; n <= kNations; ++n) sum += worthPerRegion(state, n);
  return sum / kNations;
}

int richestNation(const GameState& state) {
  int best = 1;
  double bestWorth = worthPerRegion(state, 1);
  for (int n = 2; n <= kNations; ++n) {
    double worth = worthPerRegion(state, n);
    if (worth > bestWorth) {
      best = n;
      bestWorth = worth;
    }
  }
  return best;
}

double regionUnrest(const GameState& state, int r, double reference) {
  const RegionRecord& region = state.region(r);
  const NationRecord& owner = state.nation(region.owner());
  double unrest = 0;
  double ratio = wholePart(100 * region.men() / (region.womenAndKids() + 1));
  if (ratio < 15) unrest += 15 - ratio;
  unrest += wholePart(owner.taxRate()) - wholePart(owner.socialSpending());
  // Mended: a reference of 0 (every nation worth nothing per region) would
  // divide by zero and make the unrest NaN; such a region gets no bonus.
  if (reference != 0) {
    double w = worthPerRegion(state, region.owner()) / reference;
    // Intended: the bonus is greatest at 1.4 of the reference and falls off
    // above it; beyond 2.1 it turns into a penalty, so the regions of a very
    // rich nation grow restless.
    if (std::isfinite(w)) unrest -= wholePart(20 * std::sin((w - 0.7) * kUnrestWave));
  }
  unrest -= 10;
  if (std::isnan(unrest)) return 0;
  return std::clamp(unrest, 0.0, 100.0);
}

std::string_view unrestWord(double unrest) {
  double u = nearest(unrest);
  if (u < 1) return "Happy";
  if (u < 8) return "Restless";
  if (u < 25) return "Grumbling";
  return "In Revolt";
}

void revoltRegion(Game& game, int r) {
  GameState& state = game.state;
  RegionRecord& region = state.region(r);
  int old = region.owner();
  int target = revoltTarget(game, old);
  writeNews(state, region.regionName() + " revolted from " + state.nation(old).nationName());
  writeNews(state, "and joined " + state.nation(target).nationName());
  region.setOwner(target);
  NationRecord& joined = state.nation(target);
  for (int k = kTroops; k <= kShips; ++k) {
    joined.setForce(k, joined.force(k) + region.rebelForce(k));
    region.setRebelForce(k, 0);
  }
}

namespace {

// Monthly growth: one twelfth without technology, less with it, less
// again under radiation.
void growPopulation(const GameState& state, RegionRecord& region) {
  double technology = region.development(kTechnology);
  // Mended: a technology development of -1 (only from a damaged file)
  // would divide by zero; such a region has no natural growth.
  double growth = (technology + 1 != 0) ? 1 / (12 * (technology + 1)) : 0;
  growth -= state.world.radiationLevel() / 1200;
  region.setMen(std::max(0.0, wholePart(region.men() * growth + region.men())));
  region.setWomenAndKids(
      std::max(0.0, wholePart(region.womenAndKids() * growth + region.womenAndKids())));
}

// Discontent turns men, women and children and the owner's soldiers
// into rebels.
void raiseRebels(RegionRecord& region, NationRecord& owner, double unrest) {
  double d = wholePart(region.men() * unrest / 400);
  region.setMen(region.men() - d);
  region.setRebelForce(kTroops, region.rebelForce(kTroops) + d);

  d = wholePart(unrest / 900 * region.womenAndKids());
  region.setWomenAndKids(region.womenAndKids() - d);
  region.setRebelForce(kTroops, region.rebelForce(kTroops) + d);

  d = wholePart(unrest / 500 * owner.troops());
  owner.setForce(kTroops, owner.troops() - d);
  region.setRebelForce(kTroops, region.rebelForce(kTroops) + d);
}

// A calm region brings rebels home.
void bringRebelsHome(RegionRecord& region, double unrest) {
  if (unrest < 10) {
    double rebels = region.rebelForce(kTroops);
    double d = truncMin(rebels, rebels / 10 + 5);
    region.setMen(region.men() + d);
    region.setRebelForce(kTroops, rebels - d);
  }
}

// Rebels wreck development, the cheap sectors most.
void wreckDevelopment(RegionRecord& region) {
  double z = rebelStrength(region) / 500;
  for (int k = 1; k <= kCommodities; ++k) {
    double development = region.development(k);
    region.setDevelopment(k, development - truncMin(development, wholePart(z / (4 * k))));
  }
}

// A region whose rebels outnumber its men and half its owner's army
// revolts; both the old and the new owner are told.
void revoltIfOutnumbered(Game& game, int r, const NationRecord& owner, int o) {
  GameState& state = game.state;
  RegionRecord& region = state.region(r);
  if (owner.troops() / 2 + region.men() < region.rebelForce(kTroops)) {
    revoltRegion(game, r);
    int joined = region.owner();
    sendMessage(state, region.regionName() + " revolted and joined " + state.nation(joined).nationName(),
                21, o);
    sendMessage(state, region.regionName() + " joined your nation", 21, joined);
  }
}

// One credit matures per sector per month.
void matureCredits(RegionRecord& region) {
  for (int k = 1; k <= kCommodities; ++k) {
    if (region.credits(k) > 0) {
      region.setCredits(k, region.credits(k) - 1);
      region.setDevelopment(k, region.development(k) + 1);
    }
  }
}

}  // namespace

void updateRegions(Game& game) {
  GameState& state = game.state;
  double reference = meanWorthPerRegion(state);
  for (int r = 1; r <= kRegions; ++r) {
    game.console.print(std::string(2, kBackspace) + formatNumber(r, 2));
    RegionRecord& region = state.region(r);
    int o = region.owner();
    NationRecord& owner = state.nation(o);

    double unrest = regionUnrest(state, r, reference);
    growPopulation(state, region);
    raiseRebels(region, owner, unrest);
    bringRebelsHome(region, unrest);
    wreckDevelopment(region);
    revoltIfOutnumbered(game, r, owner, o);
    matureCredits(region);
  }
}

}  // namespace realm
