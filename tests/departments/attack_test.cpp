/*
 * Plays scripted attacks and embargo battles from the caller's keys to the saved result. Each test
 * sets up a small world at war, queues the typed answers and, where a round is fought, the random
 * draws, then runs attackRegion or breakEmbargo once. It compares the printed lines, forces,
 * stockpile, attack allowance, news and messages with values worked out by hand. Keys and draws
 * are used up in the order they were queued, so both must be queued before the command runs and
 * must match the questions and rounds exactly.
 */
#include "departments/forces/attack.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "marked_lines.hpp"
#include "support/fixture.hpp"
#include "world/side_stores.hpp"

namespace realm {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using Lines = std::vector<std::string>;

// The attack tests with no committed ships expect this line in place of a battle. The committed
// units have already been paid for when it appears.
const char* const kMainland =
    "You must have a fleet of at least 10 ships with a 2-1 fleet ratio for a mainland attack";
// The starting stock of 1000 of each commodity. The trailing blank belongs to the printed line. It
// is printed before the cost is taken, so it reads 1000 even in an attack that leaves 996
// Agriculture.
const char* const kStockpile =
    "Your national stockpile contains [1000 Agr]  [1000 Ene]  [1000 Met]  [1000 Non]  [1000 Ind]  "
    "[1000 Tec] ";

// Draws of one land round.
constexpr int kRoundDraws = 18;

// Queues draws of zero, which make the expected losses easy to work out: in the rounds below, each
// kind of unit that fights loses exactly one, so 100,000 troops become 99,999 and 100 tanks become
// 99.
void pushDraws(testing::ScriptedRandom& random, int count) {
  for (int i = 0; i < count; ++i) random.push(0);
}

// NationA (the player, 10,000 troops, 100 tanks, 50 planes, 20 ships) at war
// with NationB, which owns regions 5-8.
struct WarGame : testing::TestGame {
  // The war is entered on the player's record, toward nation 2. Without this entry attackRegion
  // finds nobody to fight and asks for no region, as the peace game below shows.
  WarGame() { state.player().setRelation(2, 'W'); }

  // Region 5 and the committed units; a kind the player has none of is
  // not asked.
  void commit(double troops, double tanks, double planes, double ships) {
    // Region 5 belongs to NationB, so it is accepted at the first try and the next keys go to the
    // force questions.
    terminal.typeLine("5");
    const double units[] = {troops, tanks, planes, ships};
    // The unit kinds run from 1 to 4 in the order of the array, hence the index k - 1. A kind with
    // no units must be skipped, because its question reads no keys and a line typed for it would
    // answer the next question instead. The cast to long types 5000 rather than 5000.000000.
    for (int k = kTroops; k <= kShips; ++k)
      if (state.player().force(k) != 0) terminal.typeLine(std::to_string(static_cast<long>(units[k - 1])));
  }
  // Replaces all four forces of nation n, so a test that needs one kind must still name the
  // others. It has to run before commit, which looks at the player's forces to decide what to
  // type.
  void setForces(int n, double troops, double tanks, double planes, double ships) {
    NationRecord& nation = state.nation(n);
    nation.setForce(kTroops, troops);
    nation.setForce(kTanks, tanks);
    nation.setForce(kPlanes, planes);
    nation.setForce(kShips, ships);
  }
  // Gives troops, tanks, planes and ships in that order, for comparing a nation's whole army in
  // one expectation. Units still held back or committed would show up here as missing.
  std::vector<double> forcesOf(int n) const {
    const NationRecord& nation = state.nation(n);
    return {nation.force(kTroops), nation.force(kTanks), nation.force(kPlanes), nation.force(kShips)};
  }
  // The player's six commodities, numbered from 1, in the order Agriculture, Energy, Metals,
  // Nonmetals, Industry, Technology. CostCase::costs uses the same order.
  std::vector<double> stockpile() const {
    std::vector<double> stocks;
    for (int k = 1; k <= kCommodities; ++k) stocks.push_back(state.player().domesticStockpile(k));
    return stocks;
  }
};

// ---- attackRegion: refusals ----

TEST(AttackRegion, TheMonthlyAllowanceAndAnEmbargoRefuseTheAttack) {
  WarGame t;
  t.state.player().setAttacksLeft(0);
  attackRegion(t.game);
  EXPECT_EQ(t.terminal.lines(), (Lines{"Your army may not attack again this month.", ""}));

  WarGame u;
  // NationC places 4 ships against nation 1, the player. This embargo alone refuses the attack,
  // since the allowance in this second game is still 5.
  u.state.nation(3).setEmbargoShips(1, 4);
  attackRegion(u.game);
  EXPECT_EQ(u.terminal.lines(),
            (Lines{"NationC is embargoing you with 4 ships.",
                   "You may not trade or carry out attacks until all embargoing ships are destroyed.",
                   ""}));
  // A refused attack is not counted against the monthly allowance.
  EXPECT_EQ(u.state.player().attacksLeft(), 5);
}

TEST(AttackRegion, OnlyRegionsOfNationsAtWarAreOffered) {
  WarGame t;
  t.terminal.typeLine("9");  // NationC's: asked again
  t.terminal.typeLine("1");  // our own: asked again
  t.terminal.typeLine("q");
  attackRegion(t.game);
  EXPECT_EQ(t.terminal.lines(), (Lines{"Attack what region? [? for list, Q aborts] 9",
                                       "Attack what region? [? for list, Q aborts] 1",
                                       "Attack what region? [? for list, Q aborts] q", ""}));

  // Without the war entry no region question appears, so no keys are queued.
  testing::TestGame peace;
  attackRegion(peace.game);
  EXPECT_EQ(peace.terminal.lines(), (Lines{"You are not at war with any other nation.", ""}));
}

TEST(AttackRegion, QAtAnyForceQuestionChangesNothing) {
  // The count is the number of force questions answered before the Q: 0 stops at troops, 1 at
  // tanks, 2 at planes and 3 at ships. The earlier answers of 3 units must be undone as well.
  for (int aborted = 0; aborted < 4; ++aborted) {
    SCOPED_TRACE(aborted);
    WarGame t;
    t.terminal.typeLine("5");
    for (int k = 0; k < aborted; ++k) t.terminal.typeLine("3");
    t.terminal.typeLine("q");
    attackRegion(t.game);
    EXPECT_EQ(t.forcesOf(1), (std::vector<double>{10000, 100, 50, 20}));
    EXPECT_EQ(t.forcesOf(2), (std::vector<double>{10000, 100, 50, 20}));
    EXPECT_EQ(t.state.player().attacksLeft(), 5);
    // No draw was asked for, so the battle had not begun when the caller left.
    EXPECT_TRUE(t.random.calls.empty());
    EXPECT_EQ(t.terminal.keysLeft(), 0u);
  }
}

// ---- attackRegion: what the attack consumes ----

struct CostCase {
  // The label shown by SCOPED_TRACE when a row fails.
  const char* what;
  double troops, tanks, planes, ships;
  std::vector<double> costs;  // AGR, ENE, MET, NON, IND, TEC
};

// The cost of all kinds is added up first, then divided by five and cut to whole units. For 1000
// troops, 4 / 5 Agriculture gives 0, so a small attack can cost nothing.
const CostCase kCosts[] = {
    // 2 x 1000 / 500 = 4 Agriculture before the fifth: nothing at all
    {"1000 troops", 1000, 0, 0, 0, {0, 0, 0, 0, 0, 0}},
    // 20 / 5 Agriculture, 10 / 5 Energy and Nonmetals
    {"5000 troops", 5000, 0, 0, 0, {4, 2, 0, 2, 0, 0}},
    // 30, 20, 50, 40 and 10 before the fifth
    {"10 ships", 0, 0, 0, 10, {0, 6, 4, 10, 8, 2}},
    // every kind: 10, 55, 35, 90, 85, 25 before the fifth
    {"a mixed force", 2500, 10, 5, 10, {2, 11, 7, 18, 17, 5}},
};

TEST(AttackRegion, TheCommittedUnitsConsumeCommoditiesAndNoGivesEverythingBack) {
  for (const CostCase& c : kCosts) {
    SCOPED_TRACE(c.what);
    WarGame t;
    t.commit(c.troops, c.tanks, c.planes, c.ships);
    t.terminal.type("n");
    attackRegion(t.game);
    Lines lines = t.terminal.lines();
    const Lines names = {"Agriculture", "Energy", "Metals", "Nonmetals", "Industry", "Technology"};
    // The expected lines are found by their distance from this heading: six cost lines at 1 to 6,
    // the stockpile at 7 and the question at 8. A line added between them shifts every later
    // check.
    auto at = std::find(lines.begin(), lines.end(), "The attack will consume:");
    ASSERT_NE(at, lines.end());
    for (std::size_t k = 0; k < names.size(); ++k)
      EXPECT_EQ(*(at + 1 + static_cast<long>(k)),
                "   " + std::to_string(static_cast<long>(c.costs[k])) + " units of " + names[k]);
    EXPECT_EQ(*(at + 7), kStockpile);
    EXPECT_EQ(*(at + 8), "Go through with the attack? No");
    EXPECT_EQ(t.stockpile(), std::vector<double>(6, 1000));
    EXPECT_EQ(t.forcesOf(1), (std::vector<double>{10000, 100, 50, 20}));
    EXPECT_EQ(t.forcesOf(2), (std::vector<double>{10000, 100, 50, 20}));
    EXPECT_EQ(t.state.player().attacksLeft(), 5);
    // A new year's news already has two lines, the heading and the month. A count of 2 therefore
    // means that the declined attack wrote nothing.
    EXPECT_EQ(testing::newsLines(t.state).size(), 2u);
  }
}

TEST(AttackRegion, AnAttackTheStockpileCannotPayForIsAnsweredNo) {
  WarGame t;
  t.state.player().setDomesticStockpile(kTechnology, 1);
  // No answer is queued for the final question. The command prints the No itself, and a key typed
  // for it would be left over.
  t.commit(0, 0, 0, 10);  // needs 2 Technology
  attackRegion(t.game);
  Lines lines = t.terminal.lines();
  EXPECT_EQ(lines.at(lines.size() - 2),
            "Go through with the attack? No (not enough commodities in national stockpile)");
  EXPECT_EQ(t.forcesOf(1), (std::vector<double>{10000, 100, 50, 20}));
  EXPECT_EQ(t.forcesOf(2), (std::vector<double>{10000, 100, 50, 20}));
  EXPECT_EQ(t.state.player().attacksLeft(), 5);
  // Energy would have been affordable, at 6 units. It stays at 1000, so a shortage of one
  // commodity takes nothing from the others.
  EXPECT_EQ(t.state.player().domesticStockpile(kEnergy), 1000);
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
}

// ---- attackRegion: the battle and its outcome ----

TEST(AttackRegion, FewerThanTenShipsEndInAStalemateThatStillCostsAnAttack) {
  WarGame t;
  t.commit(5000, 0, 0, 0);
  t.terminal.type("y");
  attackRegion(t.game);
  EXPECT_EQ(t.terminal.lines(),
            (Lines{"Attack what region? [? for list, Q aborts] 5",
                   "Use how many troops [0..10,000]? 5000", "Use how many tanks [0..100]? 0",
                   "Use how many planes [0..50]? 0", "Use how many ships [0..20]? 0",
                   "The attack will consume:", "   4 units of Agriculture", "   2 units of Energy",
                   "   0 units of Metals", "   2 units of Nonmetals", "   0 units of Industry",
                   "   0 units of Technology", kStockpile, "Go through with the attack? Yes", kMainland,
                   "Stalemate.", ""}));
  // Declining gives the commodities back, but a stalemate does not: the 4 Agriculture, 2 Energy
  // and 2 Nonmetals are gone and one attack is used, although no unit was lost.
  EXPECT_EQ(t.stockpile(), (std::vector<double>{996, 998, 1000, 998, 1000, 1000}));
  EXPECT_EQ(t.state.player().attacksLeft(), 4);
  EXPECT_EQ(t.forcesOf(1), (std::vector<double>{10000, 100, 50, 20}));
  EXPECT_EQ(t.forcesOf(2), (std::vector<double>{10000, 100, 50, 20}));
  EXPECT_EQ(t.state.region(5).owner(), 2);
  Lines news = testing::newsLines(t.state);
  // Skips the heading and the month, which leaves the lines this attack wrote.
  EXPECT_EQ(Lines(news.begin() + 2, news.end()),
            (Lines{"*** Conflict in Region5", "   NationB and NationA fought to a standstill."}));
}

TEST(AttackRegion, AVictoryTakesTheRegionAndATenthOfItsMenTurnRebel) {
  WarGame t;
  t.setForces(1, 100000, 100, 50, 20);
  t.setForces(2, 10000, 100, 50, 0);
  t.state.region(5).setMen(5000);
  t.state.region(5).setRebelForce(kTroops, 7);
  recomputeWorldPopulation(t.state);
  // Taken after the forces and men were set and counted, so that the difference checked at the end
  // comes from the attack alone.
  double population = t.state.world.worldPopulation();
  // One round is enough. The strengths after it are 104,924 to 11,199, more than 9 to 1, so the
  // victory comes without a question about continuing and a single y is queued after the units.
  pushDraws(t.random, kRoundDraws);
  t.commit(100000, 100, 50, 20);
  t.terminal.type("y");
  attackRegion(t.game);
  Lines lines = t.terminal.lines();
  auto at = std::find(lines.begin(), lines.end(), "Go through with the attack? Yes");
  ASSERT_NE(at, lines.end());
  // The defender fights with three quarters: 7,500 troops, 75 tanks, 38 planes.
  EXPECT_EQ(Lines(at + 1, lines.end()),
            (Lines{"The enemy fleet is vanquished.", "Your army attacks the enemy forces.",
                   "Your army has 99,999 troop(s), 99 tank(s), and 49 plane(s) left.",
                   "(Total strength:  104,924)",
                   "The enemy army has 7499 troop(s), 74 tank(s), and 37 plane(s) left.",
                   "(Total strength:  11,199)", "Victory!  NationA now controls Region5.", ""}));
  const RegionRecord& region = t.state.region(5);
  EXPECT_EQ(region.owner(), 1);
  // A tenth of 5000 men is 500: 4500 stay, and the 500 join the 7 rebel troops already there to
  // make 507.
  EXPECT_EQ(region.men(), 4500);
  EXPECT_EQ(region.rebelForce(kTroops), 507);
  // The held-back quarter comes home: 2,500 troops, 25 tanks, 12 planes.
  EXPECT_EQ(t.forcesOf(1), (std::vector<double>{99999, 99, 49, 20}));
  // Survivors plus the quarter held back: 7499 + 2500 troops, 74 + 25 tanks and 37 + 12 planes.
  EXPECT_EQ(t.forcesOf(2), (std::vector<double>{9999, 99, 49, 0}));
  EXPECT_EQ(t.state.player().attacksLeft(), 4);
  // Recounted before the held-back quarter came home: two fell, and
  // NationB's 2,500 held-back troops are left out of the total.
  EXPECT_EQ(t.state.world.worldPopulation(), population - 2 - 2500);
  Lines news = testing::newsLines(t.state);
  EXPECT_EQ(Lines(news.begin() + 2, news.end()),
            (Lines{"*** Conflict in Region5", "   NationA defeated NationB and took the region."}));
}

TEST(AttackRegion, ADefeatIsReportedAndLeavesTheRegion) {
  WarGame t;
  t.setForces(2, 10000, 0, 0, 0);
  pushDraws(t.random, kRoundDraws);
  // NationB has no ships here, so 10 ships are enough to land. The round leaves 99 troops against
  // 7,499.
  t.commit(100, 0, 0, 10);
  // The y starts the attack and the n answers the question after the first round.
  t.terminal.type("yn");
  attackRegion(t.game);
  Lines lines = t.terminal.lines();
  EXPECT_EQ(lines.at(lines.size() - 3), "Continue the attack? No");
  EXPECT_EQ(lines.at(lines.size() - 2), "Miserable defeat.");
  EXPECT_EQ(t.state.region(5).owner(), 2);
  // 99 committed troops survive and 9,900 come back; NationB keeps 7,499 + 2,500.
  EXPECT_EQ(t.forcesOf(1), (std::vector<double>{9999, 100, 50, 20}));
  // NationB's held-back quarter returns after a defeat of the attacker just as it does after a
  // lost region.
  EXPECT_EQ(t.forcesOf(2), (std::vector<double>{9999, 0, 0, 0}));
  Lines news = testing::newsLines(t.state);
  EXPECT_EQ(Lines(news.begin() + 2, news.end()),
            (Lines{"*** Conflict in Region5", "   NationB decisively defeated the invader, NationA."}));
}

// An attacker six times as strong as the defender after one round: a
// stalemate against a nation of one region, a victory against one of four
// or five.
struct WeightCase {
  // Regions NationB owns when the attack starts, the attacked region 5 included.
  int defenderRegions;
  // Whether the caller is asked to continue after the round. If so, an n must be queued, otherwise
  // the battle ends by itself.
  bool asked;
  const char* result;
};

// The listed weights fit 10 / (5 + regions). The stalemate band of 5 to 8 1/3 at weight 10/6 is 3
// to 5 times the weight, so at 10/9 it ends near 5.56 and at weight 1 it ends at 5. A strength of
// 6 to 1 lies inside the first band and above the other two.
const WeightCase kWeights[] = {
    {1, true, "Stalemate."},  // weight 10/6: 5 to 8 1/3 times is a stalemate
    {4, false, "Victory!  NationA now controls Region5."},  // weight 10/9
    {5, false, "Victory!  NationA now controls Region5."},  // weight 1
};

TEST(AttackRegion, TheDefendersWeightComesFromItsRegionsBeforeTheBattle) {
  for (const WeightCase& c : kWeights) {
    SCOPED_TRACE(c.defenderRegions);
    WarGame t;
    // Region r is kept when r - 4 is at most the wanted count. For 1, regions 6 to 8 all go to
    // NationC and region 5 remains; for 4, none goes.
    for (int r = 6; r <= 8; ++r)
      if (r - 4 > c.defenderRegions) t.state.region(r).setOwner(3);
    // Regions 5 to 8 make four, so the fifth has to come from NationC.
    if (c.defenderRegions == 5) t.state.region(9).setOwner(2);
    ASSERT_EQ(countRegions(t.state, 2), c.defenderRegions);
    // The round takes one troop from each side, 607 to 606 and 102 to 101, and 606 / 101 is
    // exactly 6. The 10 ships are there to meet the landing rule.
    t.setForces(1, 607, 0, 0, 10);
    t.setForces(2, 136, 0, 0, 0);  // 102 fight, 34 held back
    pushDraws(t.random, kRoundDraws);
    t.commit(607, 0, 0, 10);
    t.terminal.type(c.asked ? "yn" : "y");
    attackRegion(t.game);
    Lines lines = t.terminal.lines();
    EXPECT_EQ(lines.at(lines.size() - 2), c.result);
    EXPECT_EQ(t.terminal.text.find("Continue the attack? ") != std::string::npos, c.asked);
    EXPECT_EQ(t.terminal.keysLeft(), 0u);
  }
}

TEST(AttackRegion, IntendedWorldPopulationIsRecountedBeforeTheHeldBackUnitsReturn) {
  // 5,000 troops go without ships: no round is fought. The recount misses
  // the 5,000 troops NationA kept back and the 2,500 of NationB; both come
  // home afterwards.
  WarGame t;
  recomputeWorldPopulation(t.state);
  // The starting total, with every unit at home. No draws are queued because no round is fought.
  double population = t.state.world.worldPopulation();
  t.commit(5000, 0, 0, 0);
  t.terminal.type("y");
  attackRegion(t.game);
  EXPECT_EQ(t.state.world.worldPopulation(), population - 5000 - 2500);
  EXPECT_EQ(t.forcesOf(1), (std::vector<double>{10000, 100, 50, 20}));
  EXPECT_EQ(t.forcesOf(2), (std::vector<double>{10000, 100, 50, 20}));
  // The next recount finds everybody again.
  recomputeWorldPopulation(t.state);
  // The shortfall was in the stored total only; the units themselves had come home.
  EXPECT_EQ(t.state.world.worldPopulation(), population);
}

// ---- attackRegion: whole exchanges with colours and line kinds ----

const std::string kMarkedStockpile = std::string(kStockpile) + "\r{c7}";

// Repeats the stalemate above with colour changes kept in the text. The typed Yes appears in
// colour 3, while the question stays in colour 7.
TEST(AttackRegion, TheWholeExchangeOfAStalemateWithItsColours) {
  WarGame t;
  t.commit(5000, 0, 0, 0);
  t.terminal.type("y");
  attackRegion(t.game);
  EXPECT_EQ(testing::markedLines(t.terminal),
            (Lines{"{c7}Attack what region? [? for list, Q aborts] 5\r{c7}",
                   "{c7}Use how many troops [0..10,000]? 5000\r{c7}",
                   "{c7}Use how many tanks [0..100]? 0\r{c7}",
                   "{c7}Use how many planes [0..50]? 0\r{c7}",
                   "{c7}Use how many ships [0..20]? 0\r{c7}",
                   "The attack will consume:\r{c7}",
                   "   4 units of Agriculture\r{c7}",
                   "   2 units of Energy\r{c7}",
                   "   0 units of Metals\r{c7}",
                   "   2 units of Nonmetals\r{c7}",
                   "   0 units of Industry\r{c7}",
                   "   0 units of Technology\r{c7}",
                   kMarkedStockpile,
                   "{c7}Go through with the attack? {c3}Yes\r{c7}",
                   std::string(kMainland) + "\r{c7}",
                   "Stalemate.\r{c7}",
                   ""}));
}

TEST(AttackRegion, AnUnaffordableAttackIsAnsweredInTheQuestionsColour) {
  WarGame t;
  // With troops, tanks and planes at zero, commit types answers for the region and the ships
  // alone.
  t.state.player().setForce(kTroops, 0);
  t.state.player().setForce(kTanks, 0);
  t.state.player().setForce(kPlanes, 0);
  t.state.player().setDomesticStockpile(kTechnology, 1);
  t.commit(0, 0, 0, 10);  // needs 2 Technology
  attackRegion(t.game);
  Lines marked = testing::markedLines(t.terminal);
  // One region line, four force lines, the heading, six costs, the stockpile, the final question
  // and the empty end make 15. ASSERT stops the test here on a mismatch, before the iterator
  // arithmetic below could run past the end.
  ASSERT_EQ(marked.size(), 15u);
  // The kinds the player has none of take their only value without asking.
  EXPECT_EQ(Lines(marked.begin() + 1, marked.begin() + 5),
            (Lines{"{c7}Use how many troops [0..0]? 0\r{c7}", "{c7}Use how many tanks [0..0]? 0\r{c7}",
                   "{c7}Use how many planes [0..0]? 0\r{c7}", "{c7}Use how many ships [0..20]? 10\r{c7}"}));
  // The automatic No keeps the question's colour 7, unlike a typed answer, which switches to
  // colour 3.
  EXPECT_EQ(Lines(marked.end() - 3, marked.end()),
            (Lines{"Your national stockpile contains [1000 Agr]  [1000 Ene]  [1000 Met]  [1000 Non]  "
                   "[1000 Ind]  [1 Tec] \r{c7}",
                   "{c7}Go through with the attack? No (not enough commodities in national stockpile)\r{c7}",
                   ""}));
  EXPECT_EQ(t.terminal.listLines, 0);
}

// ---- breakEmbargo ----

TEST(BreakEmbargo, NothingToBreak) {
  WarGame t;
  breakEmbargo(t.game);
  EXPECT_EQ(t.terminal.lines(), (Lines{"No embargoes against you.", ""}));

  WarGame u;
  u.state.nation(3).setEmbargoShips(1, 4);
  // NationD is a valid nation but has no ships against the player. The command ends there without
  // asking again, and the news stays at its two starting lines.
  u.terminal.typeLine("4");
  breakEmbargo(u.game);
  EXPECT_EQ(u.terminal.lines(),
            (Lines{"NationC is embargoing you with 4 ships.",
                   "You may not trade or carry out attacks until all embargoing ships are destroyed.",
                   "Break embargo of what nation? [? for list, Q aborts] 4",
                   "NationD has no ships embargoing you.", ""}));
  EXPECT_EQ(testing::newsLines(u.state).size(), 2u);
}

TEST(BreakEmbargo, SeaBattlesAreFoughtAgainUntilTheEmbargoingFleetIsGone) {
  WarGame t;
  // Without planes the air cover is 0%, which keeps the losses at one ship a side.
  t.state.player().setForce(kPlanes, 0);
  t.state.nation(3).setEmbargoShips(1, 4);
  // Each round: we lose 1 ship, they lose 0 x 0.5 + 1; after each of the
  // first three rounds we are more than twice as strong, so the battle
  // stops and begins again.
  pushDraws(t.random, 8);
  // Four rounds take two draws each, the 8 queued above. The fleets go 19 to 3, 18 to 2, 17 to 1
  // and 16 to 0, and each y restarts the battle after one of the first three.
  t.terminal.typeLine("3");
  t.terminal.type("yyy");
  breakEmbargo(t.game);
  Lines lines = t.terminal.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Air cover ratio is 0%"), 4);
  EXPECT_EQ(lines.at(lines.size() - 2), "Embargo broken!");
  EXPECT_EQ(t.state.player().force(kShips), 16);
  EXPECT_EQ(t.state.nation(3).embargoShips(1), 0);
  // The embargoing ships are counted apart from NationC's own fleet, which keeps its 20.
  EXPECT_EQ(t.state.nation(3).force(kShips), 20);
  std::vector<MessageRecord> messages = readMessages(t.state);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text(), "NationA broke your embargo.");
  // The sender is 21, not the player's number 1; the player is named in the text alone.
  EXPECT_EQ(messages[0].sender(), 21);
  EXPECT_EQ(messages[0].recipient(), 3);
  Lines news = testing::newsLines(t.state);
  EXPECT_EQ(Lines(news.begin() + 2, news.end()), Lines{"NationA attacked the embargo of NationC"});
  // No attack is used and nothing is consumed.
  EXPECT_EQ(t.state.player().attacksLeft(), 5);
  EXPECT_EQ(t.stockpile(), std::vector<double>(6, 1000));
}

// Mended: an embargo read as below zero ships is a fleet already gone; it is
// broken without a round, not by whatever an earlier question was answered.
TEST(BreakEmbargo, AnEmbargoBelowZeroShipsIsBrokenWithoutARound) {
  WarGame t;
  t.state.nation(3).setEmbargoShips(1, -3);
  // NationD's 5 ships keep an embargo in force whatever the sign of NationC's count. No y is
  // queued, since no round may be fought.
  t.state.nation(4).setEmbargoShips(1, 5);
  t.terminal.typeLine("3");
  breakEmbargo(t.game);
  Lines lines = t.terminal.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Air cover ratio is 98%"), 1);
  EXPECT_EQ(lines.at(lines.size() - 2), "Embargo broken!");
  EXPECT_EQ(t.state.player().force(kShips), 20);
  // The stored count is left at -3 rather than set to 0, yet the message is still sent.
  EXPECT_EQ(t.state.nation(3).embargoShips(1), -3);
  std::vector<MessageRecord> messages = readMessages(t.state);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text(), "NationA broke your embargo.");
  EXPECT_TRUE(t.random.calls.empty());
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
}

TEST(BreakEmbargo, AnAttackThatStopsShortOnlyMakesTheNews) {
  struct Case {
    const char* what;
    double ownShips;
    const char* keys;
    // Random draws the row uses: two for the one round fought, none where no battle takes place.
    int draws;
    double ownAfter, theirsAfter;
  };
  // In the first row one round leaves 19 ships to 9, just over twice as strong, so the battle
  // pauses and the n ends it. In the second the player has no ships, so nothing is asked and the
  // embargo keeps its 10.
  const Case cases[] = {
      {"the caller stops", 20, "n", 2, 19, 9},
      {"no navy to attack with", 0, "", 0, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WarGame t;
    t.state.player().setForce(kShips, c.ownShips);
    t.state.nation(3).setEmbargoShips(1, 10);
    pushDraws(t.random, c.draws);
    // The nation can be given by name as well as by number.
    t.terminal.typeLine("NationC");
    t.terminal.type(c.keys);
    breakEmbargo(t.game);
    EXPECT_THAT(t.terminal.lines(), Not(Contains("Embargo broken!")));
    EXPECT_EQ(t.state.player().force(kShips), c.ownAfter);
    EXPECT_EQ(t.state.nation(3).embargoShips(1), c.theirsAfter);
    EXPECT_TRUE(readMessages(t.state).empty());
    Lines news = testing::newsLines(t.state);
    // The attempt makes the news even when no shot was fired, but NationC gets no message unless
    // its embargo is broken.
    EXPECT_EQ(Lines(news.begin() + 2, news.end()), Lines{"NationA attacked the embargo of NationC"});
    EXPECT_EQ(t.terminal.keysLeft(), 0u);
  }
}

}  // namespace
}  // namespace realm
