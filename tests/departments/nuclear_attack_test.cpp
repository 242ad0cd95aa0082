/*
 * Plays out nuclear strikes, the retaliation they draw and a whole launched attack against a
 * fixture game, with dice and keys scripted in advance. Random draws sit in one queue, so a test
 * pushes them in the order the code takes them: interceptions, then the block that pushStrike adds
 * for a region's damage, with the troop draw between the interceptions and the strikes of a
 * retaliation. Most checks ask for exact counts, losses or printed lines, and an empty queue at
 * the end shows that the scripted draws were all taken. The tests build up from one nation's
 * retaliation, through one region and a whole country, to the full dialogue.
 */
#include "departments/forces/nuclear_attack.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "departments/forces/nuclear_forces.hpp"
#include "departments/forces/nuclear_tables.hpp"
#include "support/fixture.hpp"
#include "world/side_stores.hpp"

namespace realm {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// The draws of one region's damage once its hits are known: women and
// children, men, Minuteman silos, MX silos, the six developments, then the
// fallout and radiation pairs (whole 0..1, real).
struct StrikeDraws {
  // Real draws that are multiplied by the hits and a size per hit: 2000 for women and children,
  // 1000 for men, 1/10 for Minuteman silos and 1/20 for MX silos. Leaving them at 0 gives a strike
  // that hits but harms nobody.
  double womenAndKids = 0, men = 0, minuteman = 0, mx = 0;
  // Index 0 is Agriculture, then Energy, Metals, Nonmetals, Industry and Technology, in the order
  // of the report's lines. The game numbers developments from 1, so development k is entry k - 1
  // here.
  std::array<double, 6> development{};
  // The step is added as a whole point, while the real draw beside it is scaled by the hits and
  // rounded first. Even a small strike can therefore raise the level by one.
  int falloutStep = 0;
  double fallout = 0;
  int radiationStep = 0;
  double radiation = 0;
};

// Queues the fourteen draws of one strike: four for people and silos, six for development, four
// for the world. The order must match strikeRegion's own, since a value out of place would be read
// as another kind of damage. Call it after pushing the interception draws for the same strike, and
// once for each strike that lands.
void pushStrike(testing::ScriptedRandom& random, const StrikeDraws& d = {}) {
  for (double v : {d.womenAndKids, d.men, d.minuteman, d.mx}) random.push(v);
  for (double v : d.development) random.push(v);
  random.push(d.falloutStep);
  random.push(d.fallout);
  random.push(d.radiationStep);
  random.push(d.radiation);
}

// A strike whose hits show as women and children killed: 1,000 per hit.
StrikeDraws countingStrike() {
  // 0.5 x 2000 is 1,000 deaths per hit, so the fall in a region's women and children gives the
  // number of hits. It works up to 60 hits, because a region of the fixture starts with 60,000 of
  // them and deaths stop at the number living there.
  StrikeDraws d;
  d.womenAndKids = 0.5;
  return d;
}

// ---- launchRetaliation ----

struct RetaliationCase {
  const char* what;
  // Entry 0 is a filler, because kinds count from 1: Minuteman silos, MX silos, submarines,
  // bombers, space platforms. The same holds for the units left.
  std::array<double, 6> units;  // [1..5] as nuclearForces
  double level;
  double vulnerable, sub;       // added to a starting 5 and 1
  std::array<double, 6> left;
};

// The expected totals follow from the warheads per unit: 1 for a Minuteman silo, 10 for an MX
// silo, 10 for a submarine, 7 for a bomber and 30 for a space platform. In the last row 29 units
// of each kind fire, giving 29, 290, 203 and 870 vulnerable warheads and 290 from submarines. The
// number of units fired is cut to a whole number for each kind separately, so 50 % of a single
// platform fires nothing.
const RetaliationCase kRetaliations[] = {
    // home level 100 fires the whole arsenal
    {"all", {0, 3, 0, 0, 0, 0}, 100, 3, 0, {0, 0, 0, 0, 0, 0}},
    // 50 % of 3 Minuteman silos is 1
    {"half of three", {0, 3, 0, 0, 0, 0}, 50, 1, 0, {0, 2, 0, 0, 0, 0}},
    // a bomber carries 7 warheads
    {"bombers", {0, 0, 0, 0, 2, 0}, 100, 14, 0, {0, 0, 0, 0, 0, 0}},
    // submarine warheads go to their own total
    {"submarines", {0, 0, 0, 3, 0, 0}, 100, 0, 30, {0, 0, 0, 0, 0, 0}},
    // every kind at 50 %: 2 Minuteman, 1 MX, 2 subs, 1 bomber, 0 platforms
    {"mixed", {0, 4, 3, 5, 2, 1}, 50, 2 + 10 + 7, 20, {0, 2, 2, 3, 1, 1}},
    // level 0 never fires
    {"none", {0, 4, 3, 5, 2, 1}, 0, 0, 0, {0, 4, 3, 5, 2, 1}},
    // 29 % of 100 is 29, not one less from rounding the fraction
    {"29 of 100", {0, 100, 0, 0, 0, 0}, 29, 29, 0, {0, 71, 0, 0, 0, 0}},
    // 58 % of 50 is 29 on every kind
    {"58 of 50", {0, 50, 50, 50, 50, 50}, 58, 29 + 290 + 203 + 870, 290, {0, 21, 21, 21, 21, 21}},
};

TEST(LaunchRetaliation, FiresTheLevelOfEachKindAndSpendsIt) {
  for (const RetaliationCase& c : kRetaliations) {
    SCOPED_TRACE(c.what);
    testing::TestGame t;
    NationRecord& nation = t.state.nation(7);
    for (int k = 1; k <= kNuclearKinds; ++k) nation.setNuclearForce(k, c.units[static_cast<std::size_t>(k)]);
    // Starting from 5 and 1 instead of 0 shows that the call adds to the caller's totals.
    // launchNuclearAttack needs this, as several nations fire into one pair of totals.
    double vulnerable = 5, sub = 1;
    launchRetaliation(t.game, 7, c.level, vulnerable, sub);
    EXPECT_EQ(vulnerable, 5 + c.vulnerable);
    EXPECT_EQ(sub, 1 + c.sub);
    for (int k = 1; k <= kNuclearKinds; ++k)
      EXPECT_EQ(nation.nuclearForce(k), c.left[static_cast<std::size_t>(k)]) << "kind " << k;
    // The level alone decides how much is fired; chance plays no part until the warheads arrive.
    EXPECT_TRUE(t.random.calls.empty());
  }
}

// ---- strikeRegion ----

struct InterceptionCase {
  const char* what;
  double defense, normal, sub;
  // An exact count matters: one draw too many or too few would shift the strike's own draws that
  // follow in the same queue.
  std::vector<double> draws;  // one per normal warhead
  int hits;
};

// A warhead is stopped when its draw is at or below defense / 100, so the boundary itself counts
// as stopped. In the row with both sorts, 0.5 and 0.1 are stopped by a defense of 50 and 0.51 gets
// through; with the two submarine warheads that makes 3 hits.
const InterceptionCase kInterceptions[] = {
    // a defense of 99 stops a warhead drawn at 0.99 but not one at 0.995
    {"defense 99", 99, 2, 0, {0.99, 0.995}, 1},
    // submarine warheads are never stopped
    {"subs", 99, 0, 3, {}, 3},
    // both sorts together
    {"both", 50, 3, 2, {0.5, 0.51, 0.1}, 3},
    // no defense: every warhead drawn above 0 hits
    {"no defense", 0, 2, 0, {0.25, 0.75}, 2},
    // a fraction of a warhead is not a warhead
    {"whole count", 0, 1.9, 0, {0.5}, 1},
};

TEST(StrikeRegion, TheOwnersDefenseStopsOnlyNormalWarheads) {
  for (const InterceptionCase& c : kInterceptions) {
    SCOPED_TRACE(c.what);
    testing::TestGame t;
    // Region 5 belongs to nation 2 in the fixture, so it is this nation's defense that meets the
    // warheads.
    t.state.nation(2).setNuclearDefense(c.defense);
    for (double d : c.draws) t.random.push(d);
    pushStrike(t.random, countingStrike());
    strikeRegion(t.game, 5, c.normal, c.sub);
    EXPECT_EQ(t.state.region(5).womenAndKids(), 60000 - 1000 * c.hits);
    EXPECT_EQ(t.random.left(), 0u);
  }
}

// Both draws are at or below 0.99, which leaves no hits. The strike then ends before its damage
// draws, so two calls are recorded in total and neither the region nor the fallout changes.
TEST(StrikeRegion, AllWarheadsStoppedLeaveNoReportAndDrawNoMore) {
  testing::TestGame t;
  t.state.nation(2).setNuclearDefense(99);
  t.random.push(0.5);
  t.random.push(0.99);
  strikeRegion(t.game, 5, 2, 0);
  EXPECT_EQ(t.terminal.output, "");
  EXPECT_EQ(t.random.calls.size(), 2u);
  EXPECT_EQ(t.state.region(5).womenAndKids(), 60000);
  EXPECT_EQ(t.state.world.falloutCover(), 0);
}

// All 40 warheads come as submarine warheads, which need no interception draws, so the strike's
// draws begin the queue. Real results are cut to whole points or silos and limited to what is
// there: 0.99 x 40 gives 39 points of Nonmetals, but only the 10 that exist are lost and reported.
TEST(StrikeRegion, DamageReportInGreyWithSilosDevelopmentAndWorld) {
  testing::TestGame t;
  NationRecord& owner = t.state.nation(2);
  owner.setNuclearForce(kMinutemanSilos, 30);
  owner.setNuclearForce(kMxSilos, 1);
  RegionRecord& region = t.state.region(6);
  region.setDevelopment(kTechnology, 3);
  t.state.world.setFalloutCover(5);
  t.state.world.setRadiationLevel(7);
  StrikeDraws d;
  d.womenAndKids = 0.25;  // 0.25 x 40 x 2000 = 20,000
  d.men = 0.5;            // 0.5 x 40 x 1000 = 20,000
  d.minuteman = 0.5;      // 0.5 x 40 / 10 = 2
  d.mx = 0.99;            // 0.99 x 40 / 20 = 1.98: 1, all the owner has
  d.development = {0.1, 0.2, 0.0, 0.99, 0.5, 0.9};  // 4, 8, 0, 39 -> 10, 20 -> 10, 36 -> 3
  d.falloutStep = 1;
  d.fallout = 0.5;  // 0.5 x 40 / 10 = 2: 5 + 2 + 1 = 8
  d.radiationStep = 0;
  d.radiation = 0.3;  // 0.3 x 40 / 5 = 2.4: 7 + 2.4 = 9.4 -> 9
  pushStrike(t.random, d);
  strikeRegion(t.game, 6, 0, 40);
  // The count of people adds both groups, 20,000 + 20,000. Each line sets colour 8 anew, because
  // ending a line returns the colour to 7, and one more return to 7 closes the report.
  EXPECT_EQ(t.terminal.output,
            "{c8}--- Damage report for Region6 ---\r{c7}\n"
            "{c8}40,000 people killed by airbursts in Region6.\r{c7}\n"
            "{c8}2 minuteman and 1 MX silos destroyed by groundbursts.\r{c7}\n"
            "{c8}Development of Agriculture reduced 4 points\r{c7}\n"
            "{c8}Development of Energy reduced 8 points\r{c7}\n"
            "{c8}Development of Metals reduced 0 points\r{c7}\n"
            "{c8}Development of Nonmetals reduced 10 points\r{c7}\n"
            "{c8}Development of Industry reduced 10 points\r{c7}\n"
            "{c8}Development of Technology reduced 3 points\r{c7}\n"
            "{c7}");
  EXPECT_EQ(region.womenAndKids(), 40000);
  EXPECT_EQ(region.men(), 10000);
  EXPECT_EQ(owner.nuclearForce(kMinutemanSilos), 28);
  EXPECT_EQ(owner.nuclearForce(kMxSilos), 0);
  const double development[] = {6, 2, 10, 0, 0, 0};
  for (int k = 1; k <= kCommodities; ++k) EXPECT_EQ(region.development(k), development[k - 1]) << k;
  EXPECT_EQ(t.state.world.falloutCover(), 8);
  EXPECT_EQ(t.state.world.radiationLevel(), 9);
  // Ten real draws, numbered 0 to 9, come first, so call 10 is the fallout step. It must be a
  // whole draw out of 2, giving 0 or 1, and not a real one.
  EXPECT_EQ(t.random.calls[10].kind, 'b');
  EXPECT_EQ(t.random.calls[10].n, 2);
}

TEST(StrikeRegion, AirburstsKillNoMoreThanLiveThere) {
  testing::TestGame t;
  RegionRecord& region = t.state.region(5);
  region.setWomenAndKids(3000);
  StrikeDraws d;
  d.womenAndKids = 0.99;  // 0.99 x 5 x 2000 = 9,900: all 3,000
  d.men = 0.99;           // 4,950 of 30,000
  pushStrike(t.random, d);
  strikeRegion(t.game, 5, 0, 5);
  EXPECT_EQ(region.womenAndKids(), 0);
  EXPECT_EQ(region.men(), 30000 - 4950);
  // The report counts the dead and not the raw result of the draws: 3,000 + 4,950, where the draws
  // alone would give 14,850. A number of four digits is printed without a comma, unlike the 40,000
  // in the test above.
  EXPECT_THAT(t.terminal.lines(), Contains("7950 people killed by airbursts in Region5."));
}

// One row holds the levels before the strike, its four world draws, the hits and the levels after
// it.
struct WorldCase {
  const char* what;
  double fallout, radiation;
  int falloutStep;
  double falloutDraw;
  int radiationStep;
  double radiationDraw;
  double hits;
  double falloutAfter, radiationAfter;
};

// The new level is the old one plus the step plus the rounded share, cut to its whole part and
// held at 99. The share is draw x hits / 10 for fallout and draw x hits / 5 for radiation. In the
// first row radiation gets 0 + 1 + nearest(0.5 x 10 / 5) = 2. Rounding the whole sum instead of
// the share would break the rows with stored fractions.
const WorldCase kWorldCases[] = {
    // a half rounds away from zero: 0.5 x 10 / 10 = 0.5 -> 1
    {"rise", 0, 0, 0, 0.5, 1, 0.5, 10, 1, 2},
    // fallout would pass 99: 98 + 1 + 0.45 -> 99
    {"fallout cap", 98, 10, 1, 0.9, 0, 0, 5, 99, 10},
    // radiation far past 99: 97 + 1 + 0.9 x 100 / 5
    {"radiation cap", 10, 97, 0, 0, 1, 0.9, 100, 10, 99},
    // already at the cap and a step of 1: stays 99
    {"at cap", 99, 99, 1, 0.99, 1, 0.99, 100, 99, 99},
    // only the strike's share is rounded, then the whole part of the sum is
    // kept: 2.5 + nearest(0.3) = 2.5 -> 2 (not nearest(2.8) = 3);
    // 2.5 + nearest(0.4) = 2.5 -> 2
    {"stored half, small share", 2.5, 2.5, 0, 0.3, 0, 0.2, 10, 2, 2},
    // 0.75 + nearest(0.2) + 1 = 1.75 -> 1 (not nearest(1.95) = 2);
    // 3.75 + nearest(0.4) = 3.75 -> 3 (not nearest(4.15) = 4)
    {"stored fraction and a step", 0.75, 3.75, 1, 0.2, 0, 0.2, 10, 1, 3},
    // a share of a half rounds up alone: 1.25 + nearest(0.5) = 2.25 -> 2;
    // 0.25 + nearest(1.5) + 1 = 3.25 -> 3
    {"half share", 1.25, 0.25, 0, 0.5, 1, 0.75, 10, 2, 3},
    // a share of 1.2 over 98.5 with a step: 98.5 + 1 + 1 -> 99 at most
    {"fraction at the cap", 98.5, 98.5, 1, 0.12, 1, 0.12, 100, 99, 99},
};

TEST(StrikeRegion, FalloutAndRadiationRiseButNeverPass99) {
  for (const WorldCase& c : kWorldCases) {
    SCOPED_TRACE(c.what);
    testing::TestGame t;
    t.state.world.setFalloutCover(c.fallout);
    t.state.world.setRadiationLevel(c.radiation);
    StrikeDraws d;
    d.falloutStep = c.falloutStep;
    d.fallout = c.falloutDraw;
    d.radiationStep = c.radiationStep;
    d.radiation = c.radiationDraw;
    pushStrike(t.random, d);
    // Passing the hits as submarine warheads makes the number that lands certain and keeps
    // interception draws out of the queue.
    strikeRegion(t.game, 5, 0, c.hits);
    EXPECT_EQ(t.state.world.falloutCover(), c.falloutAfter);
    EXPECT_EQ(t.state.world.radiationLevel(), c.radiationAfter);
  }
}

// ---- absorbRetaliation ----

TEST(AbsorbRetaliation, SevenHitsOverThreeRegionsGoTwoTwoTwoThenOne) {
  // The share is 7 / 3 cut to 2, and the regions take it in turn from the lowest number. After
  // three strikes one hit is left, and it goes back to region 1, which ends with 2 + 1 = 3 hits in
  // two separate strikes.
  testing::TestGame t;
  t.state.region(4).setOwner(2);  // the player keeps regions 1, 2 and 3
  t.random.push(0);               // troops: none lost
  // Four blocks for three regions, since region 1 is struck twice. The troop draw is pushed before
  // them because the army's losses are settled before the first region is struck.
  for (int i = 0; i < 4; ++i) pushStrike(t.random, countingStrike());
  absorbRetaliation(t.game, 0, 7);
  EXPECT_EQ(t.state.region(1).womenAndKids(), 60000 - 3000);
  EXPECT_EQ(t.state.region(2).womenAndKids(), 60000 - 2000);
  EXPECT_EQ(t.state.region(3).womenAndKids(), 60000 - 2000);
  EXPECT_EQ(t.state.region(4).womenAndKids(), 60000);
  EXPECT_EQ(t.random.left(), 0u);
  // The totals alone could not tell the order of the strikes, so the report headings are gathered
  // in the order printed.
  std::vector<std::string> headers;
  for (const std::string& line : t.terminal.lines())
    if (line.rfind("--- Damage report for ", 0) == 0) headers.push_back(line);
  EXPECT_THAT(headers, ElementsAre("--- Damage report for Region1 ---", "--- Damage report for Region2 ---",
                                   "--- Damage report for Region3 ---", "--- Damage report for Region1 ---"));
  EXPECT_EQ(t.terminal.lines().front(), "Your army loses 0 troops.");
}

// With nowhere to land, the five hits still cost troops: 0.5 x 5 x 1000 = 2500 of the 10,000 the
// player starts with. No strike draws are pushed, so the call has to end after the troops instead
// of looking for a region to share the hits with.
TEST(AbsorbRetaliation, AnAttackerWithoutRegionsLosesOnlyTroops) {
  testing::TestGame t;
  for (int r = 1; r <= 4; ++r) t.state.region(r).setOwner(2);
  t.random.push(0.5);  // 0.5 x 5 x 1000
  absorbRetaliation(t.game, 0, 5);
  EXPECT_EQ(t.terminal.text, "Your army loses 2500 troops.\r\n");
  EXPECT_EQ(t.state.player().troops(), 7500);
  EXPECT_EQ(t.random.left(), 0u);
}

TEST(AbsorbRetaliation, TheDefenseStopsVulnerableWarheadsAndEachRegionTakesAtLeastOne) {
  testing::TestGame t;
  NationRecord& player = t.state.player();
  player.setNuclearDefense(50);
  player.setForce(kTroops, 1500);
  // Warheads are tested against the defense once, for the country as a whole. The two that pass
  // are not tested again in regions 1 and 2, although the same defense of 50 holds there; that is
  // why no interception draws are pushed between the strikes.
  for (double d : {0.5, 0.6, 0.9}) t.random.push(d);  // stopped, hit, hit
  t.random.push(0.999);                                // 0.999 x 2 x 1000 = 1998: all 1500
  pushStrike(t.random, countingStrike());
  pushStrike(t.random, countingStrike());
  absorbRetaliation(t.game, 3, 0);
  EXPECT_EQ(player.troops(), 0);
  EXPECT_THAT(t.terminal.lines(), Contains("Your army loses 1500 troops."));
  // 2 hits over 4 regions: a share of at least 1, so regions 1 and 2 only.
  EXPECT_EQ(t.state.region(1).womenAndKids(), 59000);
  EXPECT_EQ(t.state.region(2).womenAndKids(), 59000);
  EXPECT_EQ(t.state.region(3).womenAndKids(), 60000);
  EXPECT_EQ(t.random.left(), 0u);
}

// ---- launchNuclearAttack ----

// Nation 1 (the player) at war with nation 2.
void declareWar(GameState& state, int a, int b) {
  // A relation is stored on each side separately, so war has to be set in both records.
  state.nation(a).setRelation(b, 'W');
  state.nation(b).setRelation(a, 'W');
}

// A target can be given by number or by name, and both reach the same nation: the second entry
// takes off what the first put on. The "q" ends the choosing, and with no target left the command
// stops without asking for confirmation or drawing.
TEST(LaunchNuclearAttack, TogglingTargetsAndNoRegionsTargeted) {
  testing::TestGame t;
  declareWar(t.state, 1, 2);
  t.terminal.typeLine("2");
  t.terminal.typeLine("NationB");
  t.terminal.typeLine("q");
  launchNuclearAttack(t.game);
  std::vector<std::string> lines = t.terminal.lines();
  EXPECT_EQ(lines[0], "Select target nations, and hit \"Q\" after last one.");
  EXPECT_EQ(lines[1], "\"Q\" will NOT abort.");
  EXPECT_THAT(lines, Contains("NationB is now a target."));
  EXPECT_THAT(lines, Contains("NationB is no longer a target."));
  // The last entry of lines() is the empty piece after the final line feed, so the last printed
  // line is the one before it.
  EXPECT_EQ(lines[lines.size() - 2], "No regions targeted.");
  EXPECT_TRUE(t.random.calls.empty());
}

TEST(LaunchNuclearAttack, ATargetWithoutRegionsIsNoTarget) {
  testing::TestGame t;
  declareWar(t.state, 1, 2);
  // Nation 2 can still be picked, but after losing regions 5 to 8 it offers nothing to strike. The
  // command ends before the retaliation step, which is why its five silos are unspent at a home
  // level of 100.
  for (int r = 5; r <= 8; ++r) t.state.region(r).setOwner(3);
  t.state.nation(2).setNuclearForce(kMinutemanSilos, 5);
  t.state.nation(2).setRetaliationLevel(kRetaliateHome, 100);
  t.terminal.typeLine("2");
  t.terminal.typeLine("q");
  launchNuclearAttack(t.game);
  EXPECT_EQ(t.terminal.lines()[t.terminal.lines().size() - 2], "No regions targeted.");
  EXPECT_EQ(t.state.nation(2).nuclearForce(kMinutemanSilos), 5);
}

TEST(LaunchNuclearAttack, WithNoWarOnlyThePickersRefusal) {
  testing::TestGame t;
  launchNuclearAttack(t.game);
  EXPECT_THAT(t.terminal.lines(), ElementsAre("Select target nations, and hit \"Q\" after last one.",
                                              "\"Q\" will NOT abort.", "You are not at war with any other nation.",
                                              "No regions targeted.", ""));
}

// Everything that changes the game comes after the confirmation: the retaliation is not fired and
// no message is sent. The answer is a single key without Return, and saying no does not count as
// aborting the command.
TEST(LaunchNuclearAttack, SayingNoChangesNothing) {
  testing::TestGame t;
  declareWar(t.state, 1, 2);
  t.state.nation(2).setNuclearForce(kMinutemanSilos, 5);
  t.state.nation(2).setRetaliationLevel(kRetaliateHome, 100);
  t.terminal.typeLine("2");
  t.terminal.typeLine("q");
  t.terminal.type("n");
  launchNuclearAttack(t.game);
  std::vector<std::string> lines = t.terminal.lines();
  EXPECT_THAT(lines, Contains("Target nation(s):"));
  EXPECT_THAT(lines, Contains("Do you really wish to launch the attack? No"));
  EXPECT_FALSE(t.game.commandAborted);
  EXPECT_EQ(t.state.nation(2).nuclearForce(kMinutemanSilos), 5);
  EXPECT_TRUE(readMessages(t.state).empty());
}

// The retaliation adds up to 3 + 10 from the target, 50 % of 4 = 2 from its ally and 2 x 7 = 14
// from its friend, 29 in all. It answers the decision to launch, not the damage done, so it comes
// although the player has no weapon to commit.
TEST(LaunchNuclearAttack, NoWeaponCommittedStillDrawsRetaliationAndSendsMessagesButNoNews) {
  testing::TestGame t;
  GameState& s = t.state;
  declareWar(s, 1, 2);
  for (int r = 2; r <= 4; ++r) s.region(r).setOwner(6);  // the player keeps region 1
  s.nation(2).setNuclearForce(kMinutemanSilos, 3);
  s.nation(2).setNuclearForce(kSubmarines, 1);
  s.nation(2).setRetaliationLevel(kRetaliateHome, 100);
  s.nation(3).setRelation(2, 'A');  // an ally of the target at 50 %
  s.nation(3).setNuclearForce(kMinutemanSilos, 4);
  s.nation(3).setRetaliationLevel(kRetaliateAllies, 50);
  s.nation(4).setRelation(2, 'F');  // a friend at 100 %
  s.nation(4).setNuclearForce(kBombers, 2);
  s.nation(4).setRetaliationLevel(kRetaliateFriends, 100);
  s.nation(5).setRelation(2, 'A');  // an ally that never fires
  s.nation(5).setNuclearForce(kMinutemanSilos, 9);
  s.nation(1).setRelation(3, 'A');  // the player's own alliances play no part
  t.terminal.typeLine("2");
  t.terminal.typeLine("q");
  t.terminal.type("y");
  // These 19 draws are for the 3, 2 and 14 vulnerable warheads. The submarine's 10 need none.
  for (int i = 0; i < 3 + 2 + 14; ++i) t.random.push(0.5);  // every vulnerable warhead hits
  t.random.push(0.1);                                      // 0.1 x 29 x 1000 troops
  pushStrike(t.random, countingStrike());                  // region 1 takes all 29
  launchNuclearAttack(t.game);

  std::vector<std::string> lines = t.terminal.lines();
  EXPECT_THAT(lines, Contains("29 warhead(s) will be launched in retaliation, 10 of them from submarines."));
  // A kind the player does not own is answered with 0 by the program itself, so no key is scripted
  // for any of the five questions.
  EXPECT_THAT(lines, Contains("Minuteman silos [0] :0"));
  EXPECT_THAT(lines, Not(Contains(::testing::HasSubstr("Targetting"))));
  EXPECT_THAT(lines, Contains("Now tracking incoming enemy missiles. . ."));
  EXPECT_THAT(lines, Contains("Your army loses 2900 troops."));
  EXPECT_EQ(s.nation(2).nuclearForce(kMinutemanSilos), 0);
  EXPECT_EQ(s.nation(2).nuclearForce(kSubmarines), 0);
  EXPECT_EQ(s.nation(3).nuclearForce(kMinutemanSilos), 2);
  EXPECT_EQ(s.nation(4).nuclearForce(kBombers), 0);
  EXPECT_EQ(s.nation(5).nuclearForce(kMinutemanSilos), 9);
  EXPECT_EQ(s.region(1).womenAndKids(), 60000 - 29000);
  EXPECT_EQ(t.random.left(), 0u);
  // The news holds only its headings, because an attack with no weapon committed is not reported
  // there, while the message to the target is still sent.
  EXPECT_EQ(testing::newsLines(s), (std::vector<std::string>{std::string(kYearHeading), "JAN"}));
  std::vector<MessageRecord> messages = readMessages(s);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].recipient(), 2);
  EXPECT_EQ(messages[0].sender(), kNoSender);
  EXPECT_EQ(messages[0].text(), "\a\a\aNationA nuked you!");
}

// Nation 4 is asked once for each target it is allied to, and its 50 % is taken from what it has
// left at that moment. Nation 3 keeps its MX silo: it is a target itself, so its level for allies
// is not used.
TEST(LaunchNuclearAttack, AnAllyOfTwoTargetsFiresItsLevelOfWhatIsLeftForEach) {
  testing::TestGame t;
  GameState& s = t.state;
  declareWar(s, 1, 2);
  declareWar(s, 1, 3);
  s.player().setNuclearDefense(99);
  for (int target : {2, 3}) s.nation(4).setRelation(target, 'A');
  s.nation(4).setNuclearForce(kMinutemanSilos, 4);
  s.nation(4).setRetaliationLevel(kRetaliateAllies, 50);
  s.nation(3).setRelation(2, 'A');  // a target allied to another target does not fire as an ally
  s.nation(3).setRetaliationLevel(kRetaliateAllies, 100);
  s.nation(3).setNuclearForce(kMxSilos, 1);
  t.terminal.typeLine("2");
  t.terminal.typeLine("3");
  t.terminal.typeLine("q");
  t.terminal.type("y");
  for (int i = 0; i < 3; ++i) t.random.push(0.5);  // all stopped by 99
  // The troop draw is taken even when every warhead was stopped, so it has to be scripted here
  // too.
  t.random.push(0.5);                              // troops: no hits
  launchNuclearAttack(t.game);
  // 2 of 4 for NationB, then 1 of the 2 left for NationC.
  EXPECT_THAT(t.terminal.lines(), Contains("3 warhead(s) will be launched in retaliation, 0 of them from submarines."));
  EXPECT_EQ(s.nation(4).nuclearForce(kMinutemanSilos), 1);
  EXPECT_EQ(s.nation(3).nuclearForce(kMxSilos), 1);
  EXPECT_EQ(t.random.left(), 0u);
  std::vector<MessageRecord> messages = readMessages(s);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].recipient(), 2);
  EXPECT_EQ(messages[1].recipient(), 3);
}

// The list shows 2 x 5 = 10 warheads for NationB, but the player's own two bombers bring 2 x 7 =
// 14 to drop. The two figures come from different counts per bomber, and a change to one must
// leave the other as it is.
TEST(LaunchNuclearAttack, BombersCarrySevenWarheadsThoughTheListCountsFive) {
  testing::TestGame t;
  GameState& s = t.state;
  declareWar(s, 1, 2);
  s.player().setIntelligenceAccuracy(100);  // estimates exact, one draw each
  s.player().setNuclearForce(kBombers, 2);
  s.nation(2).setNuclearForce(kBombers, 2);
  t.terminal.typeLine("?");
  t.random.push(0.7);  // the list's estimate
  t.terminal.typeLine("2");
  t.terminal.typeLine("q");
  t.terminal.type("y");
  t.terminal.typeLine("2");   // bombers
  t.terminal.typeLine("14");  // all on Region5
  for (int i = 0; i < 14; ++i) t.random.push(0.5);
  pushStrike(t.random, countingStrike());
  t.random.push(0.5);  // troops: no hits, none lost
  launchNuclearAttack(t.game);

  std::vector<std::string> lines = t.terminal.lines();
  EXPECT_THAT(lines, Contains("                   Nation( #)   Warheads"));
  EXPECT_THAT(lines, Contains("                  NationB( 2)         10"));
  EXPECT_THAT(lines, Contains("0 warhead(s) will be launched in retaliation, 0 of them from submarines."));
  EXPECT_THAT(lines, Contains("bombers [2] :2"));
  EXPECT_THAT(lines, Contains("Targetting Region5"));
  EXPECT_THAT(lines, Contains("14 vulnerable warhead(s) and 0 sub warhead(s) left."));
  // With no submarine warheads left the program answers 0 itself and takes no key.
  EXPECT_THAT(lines, Contains("Drop how many submarine warheads? 0"));
  EXPECT_THAT(lines, Not(Contains("Now tracking incoming enemy missiles. . .")));
  EXPECT_THAT(lines, Contains("Your army loses 0 troops."));
  EXPECT_EQ(s.region(5).womenAndKids(), 60000 - 14000);
  EXPECT_EQ(s.player().nuclearForce(kBombers), 0);
  EXPECT_EQ(t.random.left(), 0u);
  EXPECT_EQ(testing::newsLines(s),
            (std::vector<std::string>{std::string(kYearHeading), "JAN", "**** NationA launched a nuclear attack.",
                                      "Target nations:", "   NationB"}));
}

// Here "q" means none and does not abort. The pass runs over regions 5 to 8 and starts again at
// region 5 as long as warheads are left; it stops as soon as the last one is dropped.
TEST(LaunchNuclearAttack, QAtForceAndDropQuestionsAnswersZeroAndThePassGoesRound) {
  testing::TestGame t;
  GameState& s = t.state;
  declareWar(s, 1, 2);
  s.player().setNuclearForce(kMinutemanSilos, 3);
  s.player().setNuclearForce(kSubmarines, 1);
  t.terminal.typeLine("2");
  t.terminal.typeLine("q");
  t.terminal.type("y");
  t.terminal.typeLine("3");  // Minuteman silos
  t.terminal.typeLine("q");  // submarines: none
  t.terminal.typeLine("q");  // Region5: none
  t.terminal.typeLine("1");  // Region6
  t.terminal.typeLine("0");  // Region7
  t.terminal.typeLine("0");  // Region8
  t.terminal.typeLine("2");  // Region5 again
  // A strike is worked out before the next region is offered, so region 6's draws are queued ahead
  // of region 5's.
  t.random.push(0.5);        // Region6's warhead hits
  pushStrike(t.random, countingStrike());
  t.random.push(0.5);  // Region5's two hit
  t.random.push(0.5);
  pushStrike(t.random, countingStrike());
  t.random.push(0.5);  // troops
  launchNuclearAttack(t.game);

  std::vector<std::string> lines = t.terminal.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Targetting Region5"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Targetting Region6"), 1);
  EXPECT_THAT(lines, Contains("0 vulnerable warhead(s) and 0 sub warhead(s) left.").Times(0));
  // Three warheads are left when regions 5 and 6 are first offered. After one is dropped on region
  // 6, the count of 2 appears for region 7, region 8 and region 5 again.
  EXPECT_THAT(lines, Contains("2 vulnerable warhead(s) and 0 sub warhead(s) left.").Times(3));
  EXPECT_EQ(s.player().nuclearForce(kMinutemanSilos), 0);
  EXPECT_EQ(s.player().nuclearForce(kSubmarines), 1);
  EXPECT_EQ(s.region(5).womenAndKids(), 58000);
  EXPECT_EQ(s.region(6).womenAndKids(), 59000);
  EXPECT_EQ(s.region(7).womenAndKids(), 60000);
  EXPECT_FALSE(t.game.commandAborted);
  EXPECT_EQ(t.random.left(), 0u);
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
  EXPECT_THAT(testing::newsLines(s), Contains("**** NationA launched a nuclear attack."));
}

// With nothing to drop the pass ends after looking at region 1. That region is offered here
// because it belongs to a target, and both questions are answered with 0. Where region 1 is the
// player's own, as in the test with no weapon committed, no targeting line appears at all.
TEST(LaunchNuclearAttack, WithoutWarheadsOnlyRegionOneIsOffered) {
  testing::TestGame t;
  GameState& s = t.state;
  declareWar(s, 2, 1);
  declareWar(s, 1, 3);
  s.region(1).setOwner(3);  // region 1 belongs to a target
  t.terminal.typeLine("3");
  t.terminal.typeLine("q");
  t.terminal.type("y");
  t.random.push(0.5);  // troops
  launchNuclearAttack(t.game);
  std::vector<std::string> lines = t.terminal.lines();
  EXPECT_THAT(lines, Contains("Targetting Region1"));
  EXPECT_THAT(lines, Contains("Drop how many normal warheads? 0"));
  EXPECT_THAT(lines, Not(Contains("Targetting Region9")));
  EXPECT_EQ(t.random.left(), 0u);
}

}  // namespace
}  // namespace realm

namespace realm {
namespace {

// ---- a whole attack, colours and line kinds included ----

TEST(LaunchNuclearAttack, TheWholeExchangeAsSent) {
  // Follows one exchange from the first prompt to the last report and compares the complete
  // output, colour marks and line ends included. Any change to a prompt, a colour or the order of
  // steps shows up here. The player drops 10 + 10 warheads on Region5, and the two fired back both
  // land on Region1, the one region the player keeps.
  testing::TestGame t;
  GameState& s = t.state;
  declareWar(s, 1, 2);
  for (int r = 2; r <= 4; ++r) s.region(r).setOwner(6);  // the player keeps Region1
  s.nation(2).setNuclearForce(kMinutemanSilos, 2);
  s.nation(2).setRetaliationLevel(kRetaliateHome, 100);
  s.player().setNuclearForce(kMxSilos, 1);
  s.player().setNuclearForce(kSubmarines, 1);
  t.terminal.typeLine("2");
  t.terminal.typeLine("q");
  t.terminal.type("y");
  // Keys are needed just for the two kinds the player owns; the other three are answered with 0 by
  // the program.
  t.terminal.typeLine("1");   // the MX silo
  t.terminal.typeLine("1");   // the submarine
  t.terminal.typeLine("10");  // all ten normal warheads on Region5
  t.terminal.typeLine("10");  // and the ten from the submarine
  // The queue follows the order of events: the player's ten normal warheads, the damage to
  // Region5, the two incoming warheads, the troops and last the damage to Region1.
  for (int i = 0; i < 10; ++i) t.random.push(0.5);  // no defense: all hit
  StrikeDraws target;
  target.womenAndKids = 0.5;  // 0.5 x 20 x 2000 = 20,000
  target.men = 0.25;          // 0.25 x 20 x 1000 = 5,000
  target.development = {0.5, 0, 0, 0, 0, 0.1};  // 10 (all of it), 0, 0, 0, 0, 2
  pushStrike(t.random, target);
  t.random.push(0.5);  // the first incoming warhead hits
  t.random.push(0.5);  // the second too
  t.random.push(0.5);  // troops: 0.5 x 2 x 1000 = 1,000
  StrikeDraws home;
  home.men = 0.5;  // 1,000
  pushStrike(t.random, home);
  launchNuclearAttack(t.game);
  // The retaliation is announced before the forces are chosen, yet it is tracked and lands after
  // the player's own strike.
  EXPECT_EQ(t.terminal.output,
            "Select target nations, and hit \"Q\" after last one.\r{c7}\n"
            "\"Q\" will NOT abort.\r{c7}\n"
            "{c7}Toggle what nation? [? for list, Q aborts] 2\r{c7}\n"
            "NationB is now a target.\r{c7}\n"
            "{c7}Toggle what nation? [? for list, Q aborts] q\r{c7}\n"
            "Target nation(s):\r{c7}\n"
            "NationB\r{c7}\n"
            "{c7}Do you really wish to launch the attack? {c3}Yes\r{c7}\n"
            "2 warhead(s) will be launched in retaliation, 0 of them from submarines.\r{c7}\n"
            "Select forces to use:\r{c7}\n"
            "{c7}Minuteman silos [0] :0\r{c7}\n"
            "{c7}MX silos [1] :1\r{c7}\n"
            "{c7}submarines [1] :1\r{c7}\n"
            "{c7}bombers [0] :0\r{c7}\n"
            "{c7}space platforms [0] :0\r{c7}\n"
            "Targetting Region5\r{c7}\n"
            "10 vulnerable warhead(s) and 10 sub warhead(s) left.\r{c7}\n"
            "{c7}Drop how many normal warheads? 10\r{c7}\n"
            "{c7}Drop how many submarine warheads? 10\r{c7}\n"
            "{c8}--- Damage report for Region5 ---\r{c7}\n"
            "{c8}25,000 people killed by airbursts in Region5.\r{c7}\n"
            "{c8}0 minuteman and 0 MX silos destroyed by groundbursts.\r{c7}\n"
            "{c8}Development of Agriculture reduced 10 points\r{c7}\n"
            "{c8}Development of Energy reduced 0 points\r{c7}\n"
            "{c8}Development of Metals reduced 0 points\r{c7}\n"
            "{c8}Development of Nonmetals reduced 0 points\r{c7}\n"
            "{c8}Development of Industry reduced 0 points\r{c7}\n"
            "{c8}Development of Technology reduced 2 points\r{c7}\n"
            "{c7}\r{c7}\n"
            "Now tracking incoming enemy missiles. . .\r{c7}\n"
            "\r{c7}\n"
            "Your army loses 1000 troops.\r{c7}\n"
            "{c8}--- Damage report for Region1 ---\r{c7}\n"
            "{c8}1000 people killed by airbursts in Region1.\r{c7}\n"
            "{c8}0 minuteman and 0 MX silos destroyed by groundbursts.\r{c7}\n"
            "{c8}Development of Agriculture reduced 0 points\r{c7}\n"
            "{c8}Development of Energy reduced 0 points\r{c7}\n"
            "{c8}Development of Metals reduced 0 points\r{c7}\n"
            "{c8}Development of Nonmetals reduced 0 points\r{c7}\n"
            "{c8}Development of Industry reduced 0 points\r{c7}\n"
            "{c8}Development of Technology reduced 0 points\r{c7}\n"
            "{c7}");
  EXPECT_EQ(t.random.left(), 0u);
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
  EXPECT_EQ(s.region(5).womenAndKids(), 40000);
  EXPECT_EQ(s.region(5).men(), 25000);
  EXPECT_EQ(s.region(1).men(), 29000);
  EXPECT_EQ(s.player().troops(), 9000);
  EXPECT_EQ(s.nation(2).nuclearForce(kMinutemanSilos), 0);
  EXPECT_EQ(testing::newsLines(s),
            (std::vector<std::string>{std::string(kYearHeading), "JAN", "**** NationA launched a nuclear attack.",
                                      "Target nations:", "   NationB"}));
  // One target gives one message. Its text opens with three bell characters, which come before the
  // name of the nation that launched.
  std::vector<MessageRecord> messages = readMessages(s);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text(), "\a\a\aNationA nuked you!");
}

}  // namespace
}  // namespace realm
