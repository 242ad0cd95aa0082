#include "departments/forces/nuclear_attack.hpp"

#include <array>
#include <string>

#include "console/numbers.hpp"
#include "departments/civil/picker.hpp"
#include "departments/forces/nuclear_forces.hpp"
#include "departments/forces/nuclear_tables.hpp"
#include "world/arithmetic.hpp"
#include "world/side_stores.hpp"

namespace realm {

namespace {

// One line of the damage report, in dark grey.
void reportLine(Game& game, const std::string& text) {
  game.console.setColour(8);
  game.console.printLine(text);
}

// A force or drop question of a launched attack. Q cannot call the attack
// back: it answers 0 (nothing of that kind fired, nothing dropped here) and
// the attack goes on.
double askLaunchedNumber(Game& game, double high) {
  double answer = 0;
  askNumber(game, answer, 0, high);
  game.commandAborted = false;
  return answer;
}

}  // namespace

void launchRetaliation(Game& game, int j, double level, double& vulnerable, double& sub) {
  NationRecord& nation = game.state.nation(j);
  for (int k = 1; k <= kNuclearKinds; ++k) {
    // Mended: taking the level as a fraction first (0.29 x 100 units) came
    // out a hair below the whole number and fired one unit too few; the
    // percentage of the units is worked out as units x level / 100 instead.
    double fired = wholePart(nation.nuclearForce(k) * level / 100);
    nation.setNuclearForce(k, nation.nuclearForce(k) - fired);
    double warheads = fired * warheadsPerUnit[static_cast<std::size_t>(k)];
    if (k == kSubmarines)
      sub += warheads;
    else
      vulnerable += warheads;
  }
}

void strikeRegion(Game& game, int r, double normal, double sub) {
  GameState& state = game.state;
  RegionRecord& region = state.region(r);
  NationRecord& owner = state.nation(region.owner());
  double hits = sub;
  double stopChance = owner.nuclearDefense() / 100;
  for (double i = 0; i < wholePart(normal); ++i)
    if (game.random.real() > stopChance) hits += 1;
  if (hits <= 0) return;

  std::string name = region.regionName();
  reportLine(game, "--- Damage report for " + name + " ---");

  double womenAndKids = truncMin(game.random.real() * hits * 2000, region.womenAndKids());
  double men = truncMin(game.random.real() * hits * 1000, region.men());
  reportLine(game, numberText(womenAndKids + men) + " people killed by airbursts in " + name + ".");
  region.setWomenAndKids(region.womenAndKids() - womenAndKids);
  region.setMen(region.men() - men);

  double minuteman =
      truncMin(wholePart(game.random.real() * hits / 10), owner.nuclearForce(kMinutemanSilos));
  double mx = truncMin(wholePart(game.random.real() * hits / 20), owner.nuclearForce(kMxSilos));
  reportLine(game, numberText(minuteman) + " minuteman and " + numberText(mx) +
                       " MX silos destroyed by groundbursts.");
  owner.setNuclearForce(kMinutemanSilos, owner.nuclearForce(kMinutemanSilos) - minuteman);
  owner.setNuclearForce(kMxSilos, owner.nuclearForce(kMxSilos) - mx);

  for (int k = 1; k <= kCommodities; ++k) {
    double lost = truncMin(wholePart(game.random.real() * hits), region.development(k));
    region.setDevelopment(k, region.development(k) - lost);
    reportLine(game, "Development of " + std::string(kCommodityNames[static_cast<std::size_t>(k)]) +
                         " reduced " + numberText(lost) + " points");
  }
  game.console.setColour(0);

  // Only the strike's own share is rounded; the stored figure (which may
  // hold a fraction) and the step are added to it, and the cap keeps the
  // whole part of the sum.
  WorldRecord& world = state.world;
  double x = game.random.below(2);
  world.setFalloutCover(truncMin(nearest(game.random.real() * hits / 10) + world.falloutCover() + x, 99));
  double y = game.random.below(2);
  world.setRadiationLevel(truncMin(nearest(game.random.real() * hits / 5) + world.radiationLevel() + y, 99));
}

void absorbRetaliation(Game& game, double vulnerable, double sub) {
  GameState& state = game.state;
  NationRecord& player = game.player();
  double hits = sub;
  double stopChance = player.nuclearDefense() / 100;
  for (double i = 0; i < wholePart(vulnerable); ++i)
    if (game.random.real() > stopChance) hits += 1;

  double lost = truncMin(game.random.real() * hits * 1000, player.troops());
  game.console.printLine("Your army loses " + numberText(lost) + " troops.");
  player.setForce(kTroops, player.troops() - lost);

  int owned = countRegions(state, state.playerNation);
  if (owned == 0) return;
  double share = wholePart(hits / owned);
  if (share < 1) share = 1;
  for (int r = 1; hits > 0; r = r % kRegions + 1) {
    if (state.region(r).owner() != state.playerNation) continue;
    strikeRegion(game, r, 0, truncMin(hits, share));
    hits -= share;
  }
}

namespace {

// The nations chosen as targets, by number.
using Targets = std::array<bool, kNations + 1>;

bool isTarget(const Targets& targets, int n) { return n >= 1 && n <= kNations && targets[static_cast<std::size_t>(n)]; }

// Warheads on their way: those defense can stop, and the submarines'.
struct Warheads {
  double vulnerable = 0;
  double sub = 0;
};

// Nations toggled in and out of the targets until Q.
Targets chooseTargets(Game& game) {
  Console& con = game.console;
  con.printLine("Select target nations, and hit \"Q\" after last one.");
  con.printLine("\"Q\" will NOT abort.");
  Targets targets{};
  for (;;) {
    const std::optional<int> picked =
        pickNation(game, "Toggle ", PostureFilter::kHostile, NationView::kWarheads, FilterSense::kNotMyPosture);
    if (!picked) return targets;
    const std::size_t t = static_cast<std::size_t>(*picked);
    targets[t] = !targets[t];
    con.printLine(game.state.nation(*picked).nationName() +
                  (targets[t] ? " is now a target." : " is no longer a target."));
  }
}

// A target that holds a region, the list of targets and the caller's Yes.
bool confirmTargets(Game& game, const Targets& targets) {
  GameState& state = game.state;
  Console& con = game.console;
  bool anyRegion = false;
  for (int r = 1; r <= kRegions; ++r)
    if (isTarget(targets, state.region(r).owner())) anyRegion = true;
  if (!anyRegion) {
    con.printLine("No regions targeted.");
    return false;
  }
  con.printLine("Target nation(s):");
  for (int t = 1; t <= kNations; ++t)
    if (isTarget(targets, t)) con.printLine(state.nation(t).nationName());
  con.question("Do you really wish to launch the attack? ");
  const bool launch = con.askYesNo();
  game.commandAborted = false;
  return launch;
}

// The targets and their allies and friends fire back before the attacker
// commits anything.
// Intended: a nation allied or friendly to several targets fires for each
// of them in turn, each time its level of what it has left.
Warheads fireRetaliation(Game& game, const Targets& targets) {
  GameState& state = game.state;
  Warheads incoming;
  for (int t = 1; t <= kNations; ++t) {
    if (!isTarget(targets, t)) continue;
    for (int j = 1; j <= kNations; ++j) {
      const NationRecord& nation = state.nation(j);
      const bool bystander = !isTarget(targets, j) && j != state.playerNation;
      int level = 0;
      switch (nation.relation(t)) {
        case 'S': level = kRetaliateHome; break;
        case 'A': level = bystander ? kRetaliateAllies : 0; break;
        case 'F': level = bystander ? kRetaliateFriends : 0; break;
        default: break;
      }
      if (level != 0) launchRetaliation(game, j, nation.retaliationLevel(level), incoming.vulnerable, incoming.sub);
    }
  }
  game.console.print(numberText(incoming.vulnerable + incoming.sub) + " warhead(s) will be launched in retaliation, ");
  game.console.printLine(numberText(incoming.sub) + " of them from submarines.");
  return incoming;
}

// The attacker's forces, kind by kind; `used` when any unit fired.
Warheads chooseForces(Game& game, bool& used) {
  Console& con = game.console;
  NationRecord& player = game.player();
  con.printLine("Select forces to use:");
  Warheads fired;
  for (int k = 1; k <= kNuclearKinds; ++k) {
    const double owned = player.nuclearForce(k);
    con.question(std::string(nuclearWeaponNames[static_cast<std::size_t>(k)]) + " [" + numberText(owned) + "] :");
    const double units = askLaunchedNumber(game, owned);
    player.setNuclearForce(k, owned - units);
    if (units > 0) used = true;
    const double warheads = units * warheadsPerUnit[static_cast<std::size_t>(k)];
    (k == kSubmarines ? fired.sub : fired.vulnerable) += warheads;
  }
  return fired;
}

// Region by region from region 1, round and round the targets' regions
// until every warhead is dropped; region 1 is always visited.
void dropWarheads(Game& game, const Targets& targets, Warheads left) {
  Console& con = game.console;
  for (int r = 1;; r = r % kRegions + 1) {
    RegionRecord& region = game.state.region(r);
    if (isTarget(targets, region.owner())) {
      con.printLine("Targetting " + region.regionName());
      con.printLine(numberText(left.vulnerable) + " vulnerable warhead(s) and " + numberText(left.sub) +
                    " sub warhead(s) left.");
      con.question("Drop how many normal warheads? ");
      const double dropped = askLaunchedNumber(game, left.vulnerable);
      left.vulnerable -= dropped;
      con.question("Drop how many submarine warheads? ");
      const double droppedSub = askLaunchedNumber(game, left.sub);
      left.sub -= droppedSub;
      strikeRegion(game, r, dropped, droppedSub);
    }
    if (left.vulnerable < 1 && left.sub < 1) return;
  }
}

// The news of an attack that fired anything, the world's new population and
// the targets' messages.
void announceAttack(Game& game, const Targets& targets, bool weaponsUsed) {
  GameState& state = game.state;
  const NationRecord& player = game.player();
  if (weaponsUsed) {
    writeNews(state, "**** " + player.nationName() + " launched a nuclear attack.");
    writeNews(state, "Target nations:");
    for (int t = 1; t <= kNations; ++t)
      if (isTarget(targets, t)) writeNews(state, "   " + state.nation(t).nationName());
  }
  recomputeWorldPopulation(state);
  for (int t = 1; t <= kNations; ++t)
    if (isTarget(targets, t)) sendMessage(state, "\a\a\a" + player.nationName() + " nuked you!", kNoSender, t);
}

}  // namespace

void launchNuclearAttack(Game& game) {
  const Targets targets = chooseTargets(game);
  if (!confirmTargets(game, targets)) return;
  const Warheads incoming = fireRetaliation(game, targets);
  bool weaponsUsed = false;
  dropWarheads(game, targets, chooseForces(game, weaponsUsed));

  Console& con = game.console;
  con.newLine();
  if (incoming.vulnerable > 0 || incoming.sub > 0) con.printLine("Now tracking incoming enemy missiles. . .");
  con.newLine();
  absorbRetaliation(game, incoming.vulnerable, incoming.sub);
  announceAttack(game, targets, weaponsUsed);
}

}  // namespace realm
