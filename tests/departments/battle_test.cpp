#include "departments/forces/battle.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "marked_lines.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

using Lines = std::vector<std::string>;

ForceArray forces(double troops, double tanks, double planes, double ships) {
  return {0, troops, tanks, planes, ships};
}

void pushDraws(testing::ScriptedRandom& random, int count, double value = 0) {
  for (int i = 0; i < count; ++i) random.push(value);
}

// Draws of one land round: 18, three for each of the six losses.
constexpr int kRoundDraws = 18;

const char* const kMainland =
    "You must have a fleet of at least 10 ships with a 2-1 fleet ratio for a mainland attack";

// ---- navalBattle ----

TEST(NavalBattle, OneRoundLossesUseTheAirCoverAndStopOnNo) {
  testing::TestGame t;
  // Ratio 0 gives a cover of one half: the enemy loses
  // whole(0.5 x 30 x 20%) x 0.5 + 1 = 2.5, cut to 2; our fleet loses
  // whole(0.5 x 10 x 30%) + 1 = 2.
  t.random.push(0.5);
  t.random.push(0.5);
  t.terminal.type("n");
  double own = 30, enemy = 10;
  const bool goOn = navalBattle(t.game, own, enemy, 0);
  EXPECT_EQ(own, 28);
  EXPECT_EQ(enemy, 8);
  EXPECT_FALSE(goOn);
  EXPECT_EQ(t.terminal.lines(), (Lines{"Air cover ratio is 0%",
                                       "Your navy of 30 ships attacks the enemy fleet of 10 ships.",
                                       "Your fleet lost 2 ship(s).", "The enemy navy lost 2 ship(s).",
                                       "Continue the attack? No", ""}));
  EXPECT_EQ(t.random.left(), 0u);
}

TEST(NavalBattle, FullAirCoverCountsTheWholeLossAndRoundsGoOnWhileAnsweredYes) {
  testing::TestGame t;
  // Ratio 1, cover 1. Round 1: we lose whole(0.1 x 20 x 0.3) + 1 = 1, they
  // lose whole(0.5 x 20 x 0.2) + 1 = 3. Round 2 from 19 against 17: we lose
  // 0 + 1, they lose whole(0.9 x 19 x 0.2) + 1 = 4; 18 against 13.
  for (double draw : {0.1, 0.5, 0.0, 0.9}) t.random.push(draw);
  t.terminal.type("yn");
  double own = 20, enemy = 20;
  navalBattle(t.game, own, enemy, 1);
  EXPECT_EQ(own, 18);
  EXPECT_EQ(enemy, 13);
  EXPECT_THAT(t.terminal.lines(), ::testing::Contains("Air cover ratio is 100%"));
  EXPECT_THAT(t.terminal.lines(),
              ::testing::Contains("Your navy of 19 ships attacks the enemy fleet of 17 ships."));
}

TEST(NavalBattle, TwoToOneSuperiorityEndsTheRoundsWhateverTheAnswer) {
  testing::TestGame t;
  pushDraws(t.random, 2);
  t.terminal.type("y");
  double own = 30, enemy = 10;
  const bool goOn = navalBattle(t.game, own, enemy, 0);
  // 29 against 9 after one round: the question is asked, yet no second round.
  EXPECT_EQ(own, 29);
  EXPECT_EQ(enemy, 9);
  EXPECT_TRUE(goOn);
  EXPECT_EQ(t.random.left(), 0u);
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
}

TEST(FightBattle, IntendedContinueIsAskedAfterTwoToOneAndNoStillBlocksTheLanding) {
  testing::TestGame t;
  // 29 ships against 9 end the sea battle; the answer No keeps the army home.
  pushDraws(t.random, 2);
  t.terminal.type("n");
  ForceArray a = forces(400, 0, 0, 30), d = forces(101, 0, 0, 10);
  const BattleOutcome outcome = fightBattle(t.game, a, d, 1);
  EXPECT_EQ(t.terminal.lines(), (Lines{"Air cover ratio is 0%",
                                       "Your navy of 30 ships attacks the enemy fleet of 10 ships.",
                                       "Your fleet lost 1 ship(s).", "The enemy navy lost 1 ship(s).",
                                       "Continue the attack? No", kMainland, ""}));
  EXPECT_EQ(outcome, BattleOutcome::kStalemate);
  EXPECT_EQ(a, forces(400, 0, 0, 29));
  EXPECT_EQ(t.random.left(), 0u);
}

TEST(NavalBattle, AFleetSunkEndsWithoutAQuestion) {
  testing::TestGame t;
  // They lose whole(0.99 x 3 x 0.2) x 1 + 1 = 1 of their 1 ship.
  t.random.push(0);
  t.random.push(0.99);
  double own = 3, enemy = 1;
  const bool goOn = navalBattle(t.game, own, enemy, 1);
  EXPECT_EQ(own, 2);
  EXPECT_EQ(enemy, 0);
  EXPECT_TRUE(goOn);
  EXPECT_THAT(t.terminal.text, ::testing::Not(::testing::HasSubstr("Continue")));
}

TEST(NavalBattle, WithoutShipsOnEitherSideOnlyTheAirCoverLineAndNobodyStops) {
  struct Case {
    double own, enemy;
  };
  const Case cases[] = {
      {0, 10},  // no fleet of our own
      {10, 0},  // no enemy fleet
      {-1, 5},  // a fleet below zero counts as none
  };
  for (const Case& c : cases) {
    testing::TestGame t;
    double own = c.own, enemy = c.enemy;
    const bool goOn = navalBattle(t.game, own, enemy, 2.5);
    EXPECT_EQ(t.terminal.lines(), (Lines{"Air cover ratio is 250%", ""}));
    EXPECT_TRUE(goOn);
    EXPECT_EQ(own, c.own);
    EXPECT_EQ(enemy, c.enemy);
    EXPECT_TRUE(t.random.calls.empty());
  }
}

// ---- fightBattle: before the land rounds ----

TEST(FightBattle, FewerThanTenShipsNeverReachTheLand) {
  testing::TestGame t;
  ForceArray a = forces(50000, 100, 100, 9), d = forces(10, 0, 0, 0);
  const BattleOutcome outcome = fightBattle(t.game, a, d, 1);
  EXPECT_EQ(t.terminal.lines(), (Lines{"The enemy fleet is vanquished.", kMainland, ""}));
  EXPECT_EQ(outcome, BattleOutcome::kStalemate);
  EXPECT_EQ(a, forces(50000, 100, 100, 9));
  EXPECT_EQ(d, forces(10, 0, 0, 0));
  EXPECT_TRUE(t.random.calls.empty());
}

TEST(FightBattle, NoShipsAtAllGivesOnlyTheMainlandMessage) {
  testing::TestGame t;
  ForceArray a = forces(500, 0, 0, 0), d = forces(10, 0, 0, 0);
  const BattleOutcome outcome = fightBattle(t.game, a, d, 2);
  EXPECT_EQ(t.terminal.lines(), (Lines{kMainland, ""}));
  EXPECT_EQ(outcome, BattleOutcome::kStalemate);
}

TEST(FightBattle, DecliningToContinueAtSeaBlocksTheLanding) {
  testing::TestGame t;
  pushDraws(t.random, 2);
  t.terminal.type("n");
  ForceArray a = forces(50000, 0, 0, 20), d = forces(100, 0, 0, 20);
  const BattleOutcome outcome = fightBattle(t.game, a, d, 1);
  EXPECT_EQ(a[kShips], 19);
  EXPECT_EQ(d[kShips], 19);
  EXPECT_EQ(outcome, BattleOutcome::kStalemate);
  Lines lines = t.terminal.lines();
  EXPECT_EQ(lines.at(lines.size() - 2), kMainland);
  EXPECT_THAT(lines, ::testing::Not(::testing::Contains("The enemy fleet is vanquished.")));
  EXPECT_THAT(lines, ::testing::Not(::testing::Contains("Your army attacks the enemy forces.")));
}

TEST(FightBattle, AWonSeaBattleLandsWithTheAirCoverOfThePlanes) {
  testing::TestGame t;
  // 100 planes against 9 + 1: cover 10 + (1 - 10) / 2 = 5.5. We lose 1 ship;
  // they lose whole(0.5 x 20 x 0.2) x 5.5 + 1 = 12, capped to their 5.
  t.random.push(0);
  t.random.push(0.5);
  pushDraws(t.random, kRoundDraws);
  ForceArray a = forces(100000, 0, 100, 20), d = forces(10, 0, 9, 5);
  const BattleOutcome outcome = fightBattle(t.game, a, d, 1);
  EXPECT_EQ(d[kShips], 0);
  EXPECT_EQ(a[kShips], 19);
  Lines lines = t.terminal.lines();
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Air cover ratio is 1000%");
  EXPECT_EQ(lines[4], "The enemy fleet is vanquished.");
  EXPECT_EQ(lines[5], "Your army attacks the enemy forces.");
  EXPECT_EQ(outcome, BattleOutcome::kVictory);
}

// ---- fightBattle: land rounds ----

TEST(FightBattle, AFleetlessDefenderMeansNoNavalPhaseAndTheRoundIsShownInFull) {
  testing::TestGame t;
  pushDraws(t.random, kRoundDraws);
  t.terminal.type("n");
  ForceArray a = forces(400, 0, 0, 10), d = forces(101, 0, 0, 0);
  const BattleOutcome outcome = fightBattle(t.game, a, d, 1);
  EXPECT_EQ(t.terminal.lines(),
            (Lines{"The enemy fleet is vanquished.", "Your army attacks the enemy forces.",
                   "Your army has 399 troop(s), 0 tank(s), and 0 plane(s) left.",
                   "(Total strength:  399)",
                   "The enemy army has 100 troop(s), 0 tank(s), and 0 plane(s) left.",
                   "(Total strength:  100)", "Continue the attack? No", ""}));
  EXPECT_EQ(outcome, BattleOutcome::kDefeat);
  EXPECT_EQ(a[kShips], 10);
}

// One draw of a round at 0.5, the others 0, against a defender of weight
// 0.5: the draw lands on exactly one loss, on top of the one unit each side
// always loses.
struct DrawCase {
  int position;      // 0..17, the draw that is 0.5
  bool attacker;     // whose loss it raises
  int kind;          // of which kind
  double extraLoss;  // beyond the one unit
};

const DrawCase kDrawCases[] = {
    {0, true, kPlanes, 25},    // their troops x 0.1 x weight
    {1, true, kPlanes, 1},     // their tanks x 0.5 x weight (1.25)
    {2, true, kPlanes, 7},     // their planes x 3 x weight (7.5)
    {3, false, kPlanes, 50},   // our troops x 0.1
    {4, false, kPlanes, 2},    // our tanks x 0.5 (2.5)
    {5, false, kPlanes, 15},   // our planes x 3
    {6, true, kTanks, 5},      // their troops x 0.02 x weight
    {7, true, kTanks, 5},      // their tanks x 2 x weight
    {8, true, kTanks, 10},     // their planes x 4 x weight
    {9, false, kTanks, 10},    // our troops x 0.02
    {10, false, kTanks, 10},   // our tanks x 2
    {11, false, kTanks, 20},   // our planes x 4
    {12, true, kTroops, 1000}, // their troops x 4 x weight
    {13, true, kTroops, 62},   // their tanks x 25 x weight (62.5)
    {14, true, kTroops, 250},  // their planes x 100 x weight
    {15, false, kTroops, 2000},// our troops x 4
    {16, false, kTroops, 125}, // our tanks x 25
    {17, false, kTroops, 500}, // our planes x 100
};

TEST(FightBattle, EachDrawOfALandRoundFallsOnItsOwnLossAtItsOwnRate) {
  for (const DrawCase& c : kDrawCases) {
    SCOPED_TRACE(c.position);
    testing::TestGame t;
    for (int i = 0; i < kRoundDraws; ++i) t.random.push(i == c.position ? 0.5 : 0);
    t.terminal.type("n");
    ForceArray a = forces(100000, 1000, 1000, 10), d = forces(100000, 1000, 1000, 0);
    fightBattle(t.game, a, d, 0.5);
    ForceArray wantA = forces(99999, 999, 999, 10), wantD = forces(99999, 999, 999, 0);
    (c.attacker ? wantA : wantD)[static_cast<std::size_t>(c.kind)] -= c.extraLoss;
    EXPECT_EQ(a, wantA);
    EXPECT_EQ(d, wantD);
  }
}

TEST(FightBattle, LossesAreCappedByTheUnitsASideHas) {
  testing::TestGame t;
  pushDraws(t.random, kRoundDraws, 0.99);
  t.terminal.type("n");
  ForceArray a = forces(1000, 2, 1, 10), d = forces(100000, 1000, 1000, 0);
  const BattleOutcome outcome = fightBattle(t.game, a, d, 1);
  EXPECT_EQ(a, forces(0, 0, 0, 10));
  EXPECT_EQ(outcome, BattleOutcome::kDefeat);
  // The army is gone: the question is asked, but no further round follows.
  EXPECT_EQ(t.random.left(), 0u);
}

struct MinimumLossCase {
  const char* what;
  double weight;
  ForceArray attacker, defender;
  ForceArray attackerAfter, defenderAfter;  // after three rounds of zero draws
};

const MinimumLossCase kMinimumLosses[] = {
    // between nations both sides lose one unit of every kind in every round
    {"region attack", 1, forces(1000, 10, 10, 10), forces(1000, 10, 10, 0),
     forces(997, 7, 7, 10), forces(997, 7, 7, 0)},
    // kinds a side does not have lose nothing
    {"missing kinds", 1, forces(1000, 0, 2, 10), forces(1000, 1, 0, 0), forces(997, 0, 0, 10),
     forces(997, 0, 0, 0)},
    // against rebels the attacker is spared, the rebels are not
    {"rebels", 2, forces(1000, 10, 10, 10), forces(1000, 10, 10, 0), forces(1000, 10, 10, 10),
     forces(997, 7, 7, 0)},
};

TEST(FightBattle, IntendedMinimumLossesInEveryLandRoundExceptForAnAttackerFightingRebels) {
  for (const MinimumLossCase& c : kMinimumLosses) {
    SCOPED_TRACE(c.what);
    testing::TestGame t;
    pushDraws(t.random, 3 * kRoundDraws);
    t.terminal.type("yyn");
    ForceArray a = c.attacker, d = c.defender;
    fightBattle(t.game, a, d, c.weight);
    EXPECT_EQ(a, c.attackerAfter);
    EXPECT_EQ(d, c.defenderAfter);
    EXPECT_EQ(t.random.left(), 0u);
    EXPECT_EQ(t.terminal.keysLeft(), 0u);
  }
}

TEST(FightBattle, TheWholeExchangeOfASeaBattleAndALandRoundWithItsColours) {
  testing::TestGame t;
  // At sea each side loses one ship and we go on; 29 against 9 ends the sea
  // battle. On land each side loses one troop; 399 against 100 is not yet
  // five times, so we are asked again and stop.
  pushDraws(t.random, 2 + kRoundDraws);
  t.terminal.type("yn");
  ForceArray a = forces(400, 0, 0, 30), d = forces(101, 0, 0, 10);
  const BattleOutcome outcome = fightBattle(t.game, a, d, 1);
  EXPECT_EQ(testing::markedLines(t.terminal),
            (Lines{"Air cover ratio is 0%\r{c7}",
                   "Your navy of 30 ships attacks the enemy fleet of 10 ships.\r{c7}",
                   "Your fleet lost 1 ship(s).\r{c7}",
                   "The enemy navy lost 1 ship(s).\r{c7}",
                   "{c7}Continue the attack? {c3}Yes\r{c7}",
                   "The enemy fleet is vanquished.\r{c7}",
                   "Your army attacks the enemy forces.\r{c7}",
                   "Your army has 399 troop(s), 0 tank(s), and 0 plane(s) left.\r{c7}",
                   "(Total strength:  399)\r{c7}",
                   "The enemy army has 100 troop(s), 0 tank(s), and 0 plane(s) left.\r{c7}",
                   "(Total strength:  100)\r{c7}",
                   "{c7}Continue the attack? {c3}No\r{c7}",
                   ""}));
  EXPECT_EQ(a, forces(399, 0, 0, 29));
  EXPECT_EQ(d, forces(100, 0, 0, 9));
  EXPECT_EQ(outcome, BattleOutcome::kDefeat);
  EXPECT_EQ(t.random.left(), 0u);
  EXPECT_EQ(t.terminal.listLines, 0);
}

// Against half a troop, which loses nothing whatever it draws, each round
// costs the army one troop: 5 troops are below five times the defender of
// one region (weight 10/6), so the question comes after every round, and
// the answer alone says whether another follows.
struct OneSidedCase {
  const char* what;
  const char* keys;  // the answers, one a round
  double troopsAfter;
  BattleOutcome outcome;
};

const OneSidedCase kOneSided[] = {
    // one round, then a stalemate: 4 troops against the half
    {"No after the first round", "n", 4, BattleOutcome::kStalemate},
    // a Yes brings the next round, though the defender lost nothing
    {"Yes, then No", "yn", 3, BattleOutcome::kStalemate},
    // every round asked until the army is gone, and beaten
    {"Yes every time", "yyyyy", 0, BattleOutcome::kDefeat},
};

TEST(FightBattle, ARoundOnlyTheAttackerLosesByEndsOnTheAnswer) {
  for (const OneSidedCase& c : kOneSided) {
    SCOPED_TRACE(c.what);
    testing::TestGame t;
    const std::string keys = c.keys;
    pushDraws(t.random, static_cast<int>(keys.size()) * kRoundDraws, 0.99);
    t.terminal.type(keys);
    ForceArray a = forces(5, 0, 0, 10), d = forces(0.5, 0, 0, 0);
    const BattleOutcome outcome = fightBattle(t.game, a, d, 10.0 / 6);
    Lines want = {"The enemy fleet is vanquished."};
    for (std::size_t round = 0; round < keys.size(); ++round) {
      const std::string left = std::to_string(4 - round);
      want.insert(want.end(), {"Your army attacks the enemy forces.",
                               "Your army has " + left + " troop(s), 0 tank(s), and 0 plane(s) left.",
                               "(Total strength:  " + left + ")",
                               "The enemy army has 1 troop(s), 0 tank(s), and 0 plane(s) left.",
                               "(Total strength:  1)",
                               std::string("Continue the attack? ") + (keys[round] == 'y' ? "Yes" : "No")});
    }
    want.push_back("");
    EXPECT_EQ(t.terminal.lines(), want);
    EXPECT_EQ(a, forces(c.troopsAfter, 0, 0, 10));
    EXPECT_EQ(d, forces(0.5, 0, 0, 0));
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(t.random.left(), 0u);
    EXPECT_EQ(t.terminal.keysLeft(), 0u);
  }
}

// ---- fightBattle: outcome ----

// Troops only; one round of zero draws takes one troop from each side, then
// the battle ends on its own or on the answer No.
struct OutcomeCase {
  const char* what;
  int defenderRegions;
  double attackerAfter, defenderAfter;  // troops after the round
  bool asked;                           // "Continue the attack? " was asked
  BattleOutcome outcome;
};

const OutcomeCase kOutcomes[] = {
    // five regions, weight 1: below five times the defender is a defeat
    {"5 regions, 4.99x", 5, 499, 100, true, BattleOutcome::kDefeat},
    // above five times is a victory without a question
    {"5 regions, 5.01x", 5, 501, 100, false, BattleOutcome::kVictory},
    // one region, weight 10/6: exactly five times is a stalemate
    {"1 region, 5x", 1, 500, 100, true, BattleOutcome::kStalemate},
    {"1 region, 4.99x", 1, 499, 100, true, BattleOutcome::kDefeat},
    // just below 8 1/3 times is still a stalemate
    {"1 region, 8.33x", 1, 833, 100, true, BattleOutcome::kStalemate},
    {"1 region, 8.34x", 1, 834, 100, false, BattleOutcome::kVictory},
    // fifteen regions, weight 0.5: the question stops above 2.5 times...
    {"15 regions, 2.49x", 15, 249, 100, true, BattleOutcome::kDefeat},
    // ...but beyond that it is a defeat until five times
    {"15 regions, 2.51x", 15, 251, 100, false, BattleOutcome::kDefeat},
    {"15 regions, 4.99x", 15, 499, 100, false, BattleOutcome::kDefeat},
    {"15 regions, 5x", 15, 500, 100, false, BattleOutcome::kVictory},
};

TEST(FightBattle, OutcomeThresholdsDependOnTheDefendersRegions) {
  for (const OutcomeCase& c : kOutcomes) {
    SCOPED_TRACE(c.what);
    testing::TestGame t;
    pushDraws(t.random, kRoundDraws);
    if (c.asked) t.terminal.type("n");
    ForceArray a = forces(c.attackerAfter + 1, 0, 0, 10), d = forces(c.defenderAfter + 1, 0, 0, 0);
    const BattleOutcome outcome = fightBattle(t.game, a, d, 10.0 / (c.defenderRegions + 5));
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(t.terminal.text.find("Continue the attack? ") != std::string::npos, c.asked);
    EXPECT_EQ(t.random.left(), 0u);
    EXPECT_EQ(t.terminal.keysLeft(), 0u);
  }
}

TEST(FightBattle, IntendedDefeatTestIgnoresTheDefenderWeight) {
  // Against a weight of 0.5 an attacker three times as strong stops
  // attacking on its own, and is still beaten.
  testing::TestGame t;
  pushDraws(t.random, kRoundDraws);
  ForceArray a = forces(301, 0, 0, 10), d = forces(101, 0, 0, 0);
  const BattleOutcome outcome = fightBattle(t.game, a, d, 0.5);
  EXPECT_EQ(outcome, BattleOutcome::kDefeat);
}

TEST(FightBattle, AnEqualBattleGoesOnWithoutAQuestionUntilItTips) {
  testing::TestGame t;
  // Round 1 leaves 500 against 100: neither more nor less than five times,
  // so no question and another round; round 2 leaves 499 against 99.
  pushDraws(t.random, 2 * kRoundDraws);
  ForceArray a = forces(501, 0, 0, 10), d = forces(101, 0, 0, 0);
  const BattleOutcome outcome = fightBattle(t.game, a, d, 1);
  EXPECT_EQ(a[kTroops], 499);
  EXPECT_EQ(d[kTroops], 99);
  EXPECT_EQ(outcome, BattleOutcome::kVictory);
}

}  // namespace
}  // namespace realm
