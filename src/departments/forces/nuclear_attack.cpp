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

void launchNuclearAttack(Game& game) {
  GameState& state = game.state;
  Console& con = game.console;
  NationRecord& player = game.player();

  con.printLine("Select target nations, and hit \"Q\" after last one.");
  con.printLine("\"Q\" will NOT abort.");
  std::array<bool, kNations + 1> target{};
  for (;;) {
    const std::optional<int> pickedNation =
        pickNation(game, "Toggle ", PostureFilter::kHostile, NationView::kWarheads, FilterSense::kNotMyPosture);
    if (!pickedNation) break;
    const int chosen = *pickedNation;
    std::size_t t = static_cast<std::size_t>(chosen);
    target[t] = !target[t];
    con.printLine(state.nation(chosen).nationName() +
                  (target[t] ? " is now a target." : " is no longer a target."));
  }

  auto isTarget = [&](int n) { return n >= 1 && n <= kNations && target[static_cast<std::size_t>(n)]; };
  bool anyRegion = false;
  for (int r = 1; r <= kRegions; ++r)
    if (isTarget(state.region(r).owner())) anyRegion = true;
  if (!anyRegion) {
    con.printLine("No regions targeted.");
    return;
  }

  con.printLine("Target nation(s):");
  for (int t = 1; t <= kNations; ++t)
    if (isTarget(t)) con.printLine(state.nation(t).nationName());
  con.question("Do you really wish to launch the attack? ");
  game.lastAnswer = con.askYesNo();
  game.commandAborted = false;
  if (!game.lastAnswer) return;

  // The targets and their allies and friends fire back before the attacker
  // commits anything.
  // Intended: a nation allied or friendly to several targets fires for each
  // of them in turn, each time its level of what it has left.
  double incoming = 0, incomingSub = 0;
  for (int t = 1; t <= kNations; ++t) {
    if (!isTarget(t)) continue;
    for (int j = 1; j <= kNations; ++j) {
      const NationRecord& nation = state.nation(j);
      bool bystander = !isTarget(j) && j != state.playerNation;
      switch (nation.relation(t)) {
        case 'S':
          launchRetaliation(game, j, nation.retaliationLevel(kRetaliateHome), incoming, incomingSub);
          break;
        case 'A':
          if (bystander)
            launchRetaliation(game, j, nation.retaliationLevel(kRetaliateAllies), incoming, incomingSub);
          break;
        case 'F':
          if (bystander)
            launchRetaliation(game, j, nation.retaliationLevel(kRetaliateFriends), incoming, incomingSub);
          break;
        default: break;
      }
    }
  }
  con.print(numberText(incoming + incomingSub) + " warhead(s) will be launched in retaliation, ");
  con.printLine(numberText(incomingSub) + " of them from submarines.");

  con.printLine("Select forces to use:");
  double vulnerable = 0, sub = 0;
  bool weaponsUsed = false;
  for (int k = 1; k <= kNuclearKinds; ++k) {
    double owned = player.nuclearForce(k);
    con.question(std::string(nuclearWeaponNames[static_cast<std::size_t>(k)]) + " [" + numberText(owned) +
                 "] :");
    double fired = askLaunchedNumber(game, owned);
    player.setNuclearForce(k, owned - fired);
    if (fired > 0) weaponsUsed = true;
    double warheads = fired * warheadsPerUnit[static_cast<std::size_t>(k)];
    if (k == kSubmarines)
      sub += warheads;
    else
      vulnerable += warheads;
  }

  // Region by region from region 1, round and round the targets' regions
  // until every warhead is dropped; region 1 is always visited.
  for (int r = 1;; r = r % kRegions + 1) {
    RegionRecord& region = state.region(r);
    if (isTarget(region.owner())) {
      con.printLine("Targetting " + region.regionName());
      con.printLine(numberText(vulnerable) + " vulnerable warhead(s) and " + numberText(sub) +
                    " sub warhead(s) left.");
      con.question("Drop how many normal warheads? ");
      double dropped = askLaunchedNumber(game, vulnerable);
      vulnerable -= dropped;
      con.question("Drop how many submarine warheads? ");
      double droppedSub = askLaunchedNumber(game, sub);
      sub -= droppedSub;
      strikeRegion(game, r, dropped, droppedSub);
    }
    if (vulnerable < 1 && sub < 1) break;
  }

  con.newLine();
  if (incoming > 0 || incomingSub > 0) con.printLine("Now tracking incoming enemy missiles. . .");
  con.newLine();
  absorbRetaliation(game, incoming, incomingSub);

  if (weaponsUsed) {
    writeNews(state, "**** " + player.nationName() + " launched a nuclear attack.");
    writeNews(state, "Target nations:");
    for (int t = 1; t <= kNations; ++t)
      if (isTarget(t)) writeNews(state, "   " + state.nation(t).nationName());
  }
  recomputeWorldPopulation(state);
  for (int t = 1; t <= kNations; ++t)
    if (isTarget(t))
      sendMessage(state, "\a\a\a" + player.nationName() + " nuked you!", kNoSender, t);
}

}  // namespace realm
