/*
 * Pins exact results of the figures worked out from the world (strength, worth, population, date
 * text) and of the rounding helpers. Several totals rest on the fixture's amounts, so changing the
 * fixture changes them too.
 */
#include <gtest/gtest.h>

#include "support/fixture.hpp"
#include "world/arithmetic.hpp"
#include "world/game_state.hpp"

namespace realm {
namespace {

TEST(Derived, ForceStrengthCountsTanksAndPlanesButNotShips) {
  EXPECT_EQ(forceStrength(10, 2, 1, 99), 110);
}

TEST(Derived, ANationWithoutRegionsIsWorthItsTreasury) {
  GameState state;
  testing::makeFixtureWorld(state);
  // Nation 1 loses its last regions here, and nation 2 ends with eight.
  for (int r = 1; r <= 4; ++r) state.region(r).setOwner(2);
  state.nation(1).setTreasury(-5000);
  EXPECT_EQ(countRegions(state, 1), 0);
  EXPECT_EQ(countRegions(state, 2), 8);
  EXPECT_EQ(nationWorth(state, 1), -5000);
  // Ten points of every commodity: 10 x (25000+60000+40000+50000+80000+100000).
  EXPECT_EQ(regionWorth(state.region(1)), 3550000);
  // That is 28,400,000 for the regions plus the 10,000,000 treasury, 38,400,000 in all.
  EXPECT_EQ(nationWorth(state, 2), 8 * 3550000 + 10000000);
}

TEST(Derived, WorldPopulationCountsPeopleRebelTroopsAndArmies) {
  GameState state;
  testing::makeFixtureWorld(state);
  state.region(5).setRebelForce(kTroops, 700);
  state.region(5).setRebelForce(kTanks, 9);  // tanks are no people
  recomputeWorldPopulation(state);
  // 7,200,000 people in 80 regions, 700 rebels and 200,000 troops of 20 nations make 7,400,700.
  EXPECT_EQ(state.world.worldPopulation(), 80 * 90000.0 + 700 + 20 * 10000.0);
}

TEST(Derived, GameDateText) {
  struct Case {
    int month, year;
    const char* text;
  };
  const Case cases[] = {
      {1, 2000, "JAN 2000"},
      {12, 1999, "DEC 1999"},
      {6, 12345, "JUN 12,345"},  // a five-digit year takes its comma
      {3, 7, "MAR 7"},
  };
  for (const Case& c : cases) EXPECT_EQ(gameDateText(c.month, c.year), c.text);
}

TEST(Arithmetic, WholePartNearestAndTruncMin) {
  // Cut toward zero; a floor would give -3.
  EXPECT_EQ(wholePart(-2.7), -2);
  EXPECT_EQ(wholePart(2.7), 2);
  // Halves go away from zero, not to the even number, which would be 2.
  EXPECT_EQ(nearest(2.5), 3);
  EXPECT_EQ(nearest(-2.5), -3);
  // The smaller value, 7.9, loses its fraction.
  EXPECT_EQ(truncMin(7.9, 12.2), 7);
  EXPECT_EQ(truncMin(-1.5, 3), -1);
}

}  // namespace
}  // namespace realm
