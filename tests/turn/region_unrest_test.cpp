#include "turn/region_unrest.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/fixture.hpp"
#include "world/side_stores.hpp"

namespace realm {
namespace {

using testing::TestGame;
using Lines = std::vector<std::string>;

// Nobody is worth anything, taxes nor spends: every region's unrest is 0
// (the unrest reference is 0, so nobody gets a worth bonus).
void makeWorthless(GameState& state) {
  for (int r = 1; r <= kRegions; ++r)
    for (int k = 1; k <= kCommodities; ++k) state.region(r).setDevelopment(k, 0);
  for (int n = 1; n <= kNations; ++n) {
    state.nation(n).setTreasury(0);
    state.nation(n).setTaxRate(0);
    state.nation(n).setSocialSpending(0);
  }
}

// Every nation's treasury set so that its worth per region is `worth`.
void setWorthPerRegion(GameState& state, int n, double worth) {
  double regions = 0;
  for (int r = 1; r <= kRegions; ++r)
    if (state.region(r).owner() == n) regions += regionWorth(state.region(r));
  state.nation(n).setTreasury(worth * (countRegions(state, n) + 1) - regions);
}

TEST(UnrestWord, RoundsAndNamesTheBand) {
  struct Case {
    double unrest;
    const char* word;
  };
  const Case cases[] = {
      {0, "Happy"},     {0.49, "Happy"},       // rounds to 0
      {0.5, "Restless"}, {7, "Restless"},       // 1..7
      {7.49, "Restless"}, {7.5, "Grumbling"},   // rounds to 8
      {8, "Grumbling"}, {24, "Grumbling"},      // 8..24
      {24.5, "In Revolt"}, {25, "In Revolt"},  // 25..100
      {100, "In Revolt"},
  };
  for (const Case& c : cases) EXPECT_EQ(unrestWord(c.unrest), c.word) << c.unrest;
}

TEST(WorthPerRegion, MeanAndRichestWithTiesToTheLowestNumber) {
  TestGame t(1);
  makeWorthless(t.state);
  t.state.nation(3).setTreasury(2100);  // four regions: 2100 / 5 = 420
  t.state.nation(5).setTreasury(2100);  // the same
  t.state.region(1).setDevelopment(kAgriculture, 1);  // nation 1: 25000 / 5
  EXPECT_EQ(worthPerRegion(t.state, 3), 420);
  EXPECT_EQ(worthPerRegion(t.state, 1), 5000);
  EXPECT_EQ(meanWorthPerRegion(t.state), (420 + 420 + 5000) / 20.0);
  EXPECT_EQ(richestNation(t.state), 1);
  t.state.region(1).setDevelopment(kAgriculture, 0);
  EXPECT_EQ(richestNation(t.state), 3);
  // A nation without regions divides by 1.
  for (int r = 9; r <= 12; ++r) t.state.region(r).setOwner(4);
  EXPECT_EQ(worthPerRegion(t.state, 3), 2100);
}

TEST(RegionUnrest, FromPeopleTaxesSpendingAndWorth) {
  struct Case {
    double men, womenAndKids;
    double taxRate, socialSpending;
    double worthRatio;  // the owner's worth per region against the reference
    double unrest;
  };
  const Case cases[] = {
      // at 0.7 of the reference there is no bonus: (20 - 5) - 0 - 10
      {30000, 60000, 20, 5, 0.7, 5},
      // whole parts of tax and spending
      {30000, 60000, 20.9, 5.9, 0.7, 5},
      // men 1 % of the women and children: 15 - 1 more
      {1000, 99999, 20, 5, 0.7, 19},
      // exactly 15 %: nothing more
      {15000, 99999, 20, 5, 0.7, 5},
      // at 1.4 the full bonus of 20 takes it below 0
      {30000, 60000, 20, 5, 1.4, 0},
      // at 0.7 + 7/30 the bonus is 20 sin(pi/6) = 10
      {30000, 60000, 40, 5, 0.7 + 7.0 / 30, 15},
      // very poor: 20 more
      {30000, 60000, 20, 5, 0, 25},
      // capped at 100
      {0, 60000, 99, 0, 0, 100},
  };
  for (const Case& c : cases) {
    TestGame t(1);
    RegionRecord& region = t.state.region(1);
    region.setMen(c.men);
    region.setWomenAndKids(c.womenAndKids);
    t.state.nation(1).setTaxRate(c.taxRate);
    t.state.nation(1).setSocialSpending(c.socialSpending);
    double reference = 1000000;
    setWorthPerRegion(t.state, 1, c.worthRatio * reference);
    EXPECT_EQ(regionUnrest(t.state, 1, reference), c.unrest) << c.men << " " << c.worthRatio;
  }
}

// Intended: above 1.4 of the reference the bonus shrinks, and beyond 2.1 it
// is a penalty.
TEST(RegionUnrest, IntendedVeryRichNationsRegionsPayAPenalty) {
  struct Case {
    double worthRatio;
    double unrest;
  };
  // (20 - 5) - whole part of 20 sin((ratio - 0.7) x 5 pi / 7) - 10
  const Case cases[] = {
      {1.75, 0},   // sin(0.75 pi) = 0.71: still a bonus of 14
      {2.1, 5},    // sin(pi) = 0: no bonus
      {2.3, 13},   // sin(1.6 x 5 pi / 7) = -0.43: 8 more
      {2.8, 25},   // sin(1.5 pi) = -1: 20 more, "In Revolt"
  };
  for (const Case& c : cases) {
    TestGame t(1);
    t.state.nation(1).setTaxRate(20);
    t.state.nation(1).setSocialSpending(5);
    double reference = 1000000;
    setWorthPerRegion(t.state, 1, c.worthRatio * reference);
    EXPECT_EQ(regionUnrest(t.state, 1, reference), c.unrest) << c.worthRatio;
  }
}

// Mended: when every nation is worth nothing the reference is 0; the unrest
// stays a number and the region gets no worth bonus.
TEST(RegionUnrest, MendedReferenceOfZeroGivesNoBonus) {
  TestGame t(1);
  makeWorthless(t.state);
  t.state.nation(1).setTaxRate(20);
  t.state.nation(1).setSocialSpending(5);
  ASSERT_EQ(meanWorthPerRegion(t.state), 0);
  double unrest = regionUnrest(t.state, 1, meanWorthPerRegion(t.state));
  EXPECT_FALSE(std::isnan(unrest));
  EXPECT_EQ(unrest, 5);
}

TEST(RevoltRegion, JoinsARicherNationEachLaterOneReplacingAboveThreeTenths) {
  struct Case {
    double draw9, draw15;  // the draws at the second and third richer nations
    int joined;
  };
  const Case cases[] = {
      {0.31, 0.2, 9},   // 9 replaces 4, 15 does not replace 9
      {0.2, 0.31, 15},  // 9 does not, 15 does
      {0.3, 0.3, 4},    // exactly 0.3 never replaces
      {0.9, 0.9, 15},   // each replaces the one before
  };
  for (const Case& c : cases) {
    TestGame t(1);
    makeWorthless(t.state);
    t.state.nation(1).setTreasury(100);
    for (int n : {4, 9, 15}) t.state.nation(n).setTreasury(1000);
    t.state.nation(2).setTreasury(100);  // as rich as the owner: not richer
    t.state.region(1).setRebelForce(kTroops, 700);
    t.state.region(1).setRebelForce(kTanks, 3);
    t.state.region(1).setRebelForce(kPlanes, 2);
    t.state.region(1).setRebelForce(kShips, 1);
    t.random.push(c.draw9);
    t.random.push(c.draw15);

    revoltRegion(t.game, 1);

    EXPECT_EQ(t.random.left(), 0u);
    const RegionRecord& region = t.state.region(1);
    EXPECT_EQ(region.owner(), c.joined);
    const NationRecord& joined = t.state.nation(c.joined);
    EXPECT_EQ(joined.force(kTroops), 10700);
    EXPECT_EQ(joined.force(kTanks), 103);
    EXPECT_EQ(joined.force(kPlanes), 52);
    EXPECT_EQ(joined.force(kShips), 21);
    for (int k = kTroops; k <= kShips; ++k) EXPECT_EQ(region.rebelForce(k), 0);
    EXPECT_EQ(region.men(), 30000);  // the people stay
    Lines news = testing::newsLines(t.state);
    ASSERT_EQ(news.size(), 4u);
    EXPECT_EQ(news[2], "Region1 revolted from NationA");
    EXPECT_EQ(news[3], "and joined " + joined.nationName());
  }
}

TEST(RevoltRegion, WithNoRicherNationJoinsARandomOtherOne) {
  TestGame t(1);  // every nation equally rich
  t.random.push(0);  // nation 1 itself: drawn again
  t.random.push(0);
  t.random.push(6);  // nation 7
  revoltRegion(t.game, 1);
  EXPECT_EQ(t.state.region(1).owner(), 7);
  ASSERT_EQ(t.random.calls.size(), 3u);
  for (const auto& call : t.random.calls) {
    EXPECT_EQ(call.kind, 'b');
    EXPECT_EQ(call.n, 20);
  }
  EXPECT_EQ(testing::newsLines(t.state).back(), "and joined NationG");
}

// The region phase on a worthless world, where nothing happens unless a
// test makes it: region 1 is the only region of nation 1.
struct RegionPhase : ::testing::Test {
  TestGame t{1};
  RegionRecord& region = t.state.region(1);
  NationRecord& owner = t.state.nation(1);

  RegionPhase() {
    makeWorthless(t.state);
    for (int r = 2; r <= 4; ++r) t.state.region(r).setOwner(2);
    region.setMen(1200);
    region.setWomenAndKids(2400);
  }
};

TEST_F(RegionPhase, GrowsByATwelfthWithoutTechnology) {
  updateRegions(t.game);
  EXPECT_EQ(region.men(), 1300);
  EXPECT_EQ(region.womenAndKids(), 2600);
}

TEST_F(RegionPhase, GrowsByA144thWithTechnology11) {
  region.setDevelopment(kTechnology, 11);
  owner.setTreasury(-1100000);  // keep the world worthless
  region.setMen(1440);
  region.setWomenAndKids(2880);
  updateRegions(t.game);
  EXPECT_EQ(region.men(), 1450);
  EXPECT_EQ(region.womenAndKids(), 2900);
}

// Mended: a technology development of -1 (from a damaged file) would divide
// by zero; the region has no natural growth.
TEST_F(RegionPhase, MendedTechnologyOfMinusOneGivesNoGrowth) {
  region.setDevelopment(kTechnology, -1);
  owner.setTreasury(100000);  // keep the world worthless
  updateRegions(t.game);
  EXPECT_EQ(region.men(), 1200);
  EXPECT_EQ(region.womenAndKids(), 2400);
}

TEST_F(RegionPhase, RadiationSlowsGrowthAndCanShrinkThePeople) {
  t.state.world.setRadiationLevel(100);  // 1/12 - 100/1200 = 0
  updateRegions(t.game);
  EXPECT_EQ(region.men(), 1200);
  t.state.world.setRadiationLevel(220);  // 1/12 - 220/1200 = -0.1
  updateRegions(t.game);
  EXPECT_EQ(region.men(), 1080);
  EXPECT_EQ(region.womenAndKids(), 2160);
}

TEST_F(RegionPhase, DiscontentMakesRebelsOfThePeopleAndTheArmy) {
  owner.setTaxRate(50);  // unrest 50 - 10 = 40
  updateRegions(t.game);
  // grown to 1300 and 2600; then 1300 x 40 / 400 = 130 men,
  // 40 / 900 x 2600 = 115 women and children, 40 / 500 x 10000 = 800 troops
  EXPECT_EQ(region.men(), 1170);
  EXPECT_EQ(region.womenAndKids(), 2485);
  EXPECT_EQ(owner.troops(), 9200);
  EXPECT_EQ(region.rebelForce(kTroops), 1045);
  EXPECT_EQ(region.owner(), 1);
}

TEST_F(RegionPhase, CalmRegionsBringRebelsHome) {
  struct Case {
    double rebels;
    double home;
  };
  const Case cases[] = {
      {100, 15},  // 100 / 10 + 5
      {3, 3},     // fewer than that: all of them
      {0, 0},
  };
  for (const Case& c : cases) {
    region.setMen(1200);
    region.setRebelForce(kTroops, c.rebels);
    updateRegions(t.game);
    EXPECT_EQ(region.men(), 1300 + c.home) << c.rebels;
    EXPECT_EQ(region.rebelForce(kTroops), c.rebels - c.home) << c.rebels;
  }
}

TEST_F(RegionPhase, RebelsWreckTheCheapSectorsMost) {
  for (int k = 1; k <= kCommodities; ++k) region.setDevelopment(k, 10);
  owner.setTreasury(-regionWorth(region));  // keep the world worthless
  region.setRebelForce(kTanks, 200);        // strength 5000: Z = 10
  updateRegions(t.game);
  const double left[] = {0, 8, 9, 10, 10, 10, 10};  // 10/4 = 2, 10/8 = 1, then 0
  for (int k = 1; k <= kCommodities; ++k) EXPECT_EQ(region.development(k), left[k]) << k;
}

TEST_F(RegionPhase, RebelsWreckNoMoreThanThereIs) {
  region.setDevelopment(kAgriculture, 1);
  owner.setTreasury(-25000);
  region.setRebelForce(kTanks, 2000);  // Z = 100: 25 points of agriculture wanted
  updateRegions(t.game);
  EXPECT_EQ(region.development(kAgriculture), 0);
}

TEST_F(RegionPhase, OneCreditMaturesPerSectorPerMonth) {
  region.setCredits(kMetals, 2);
  region.setCredits(kTechnology, 0.5);
  updateRegions(t.game);
  EXPECT_EQ(region.development(kMetals), 1);
  EXPECT_EQ(region.credits(kMetals), 1);
  EXPECT_EQ(region.development(kTechnology), 1);
  EXPECT_EQ(region.credits(kTechnology), -0.5);
  EXPECT_EQ(region.credits(kAgriculture), 0);
}

TEST_F(RegionPhase, RebelsOutnumberingTheDefendersRevoltAndMessageBothRulers) {
  owner.setForce(kTroops, 0);
  region.setMen(0);
  region.setWomenAndKids(0);  // unrest 15 - 10 = 5
  region.setRebelForce(kTroops, 100);
  region.setRebelForce(kTanks, 2);
  t.random.push(4);  // nobody is richer: nation 5
  updateRegions(t.game);

  // 15 rebels come home first; 85 still beat 0 / 2 + 15.
  EXPECT_EQ(region.owner(), 5);
  EXPECT_EQ(region.men(), 15);
  EXPECT_EQ(t.state.nation(5).troops(), 10085);
  EXPECT_EQ(t.state.nation(5).force(kTanks), 102);
  EXPECT_EQ(t.random.left(), 0u);
  Lines news = testing::newsLines(t.state);
  EXPECT_EQ(news, (Lines{std::string(kYearHeading), "JAN", "Region1 revolted from NationA", "and joined NationE"}));
  auto messages = readMessages(t.state);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text(), "Region1 revolted and joined NationE");
  EXPECT_EQ(messages[0].sender(), kNoSender);
  EXPECT_EQ(messages[0].recipient(), 1);
  EXPECT_EQ(messages[1].text(), "Region1 joined your nation");
  EXPECT_EQ(messages[1].sender(), kNoSender);
  EXPECT_EQ(messages[1].recipient(), 5);
}

TEST_F(RegionPhase, ARevoltToARicherNation) {
  owner.setForce(kTroops, 0);
  region.setMen(0);
  region.setWomenAndKids(0);
  region.setRebelForce(kTroops, 100);
  t.state.nation(12).setTreasury(1);  // the only nation worth more than nation 1
  updateRegions(t.game);
  EXPECT_EQ(region.owner(), 12);
  EXPECT_EQ(readMessages(t.state)[1].recipient(), 12);
}

// The mean worth per region is taken once, before region 1: when region 1's
// rebels wreck the only wealth of the world, the other regions are still
// judged against the mean the phase began with.
TEST_F(RegionPhase, TheReferenceIsTheMeanAtTheStartOfThePhase) {
  region.setDevelopment(kAgriculture, 40);  // nation 1: 1,000,000 / 2
  region.setRebelForce(kTanks, 3200);       // Z = 160: 40 points of agriculture
  ASSERT_EQ(meanWorthPerRegion(t.state), 25000);
  updateRegions(t.game);
  EXPECT_EQ(region.development(kAgriculture), 0);
  // Region 2 of nation 2, worth nothing against a reference of 25,000:
  // unrest 20 - 10 = 10. Grown to 32,500 men and 65,000 women and children,
  // it loses 812 men, 722 women and children and 200 of nation 2's troops.
  const RegionRecord& second = t.state.region(2);
  EXPECT_EQ(second.men(), 32500 - 812);
  EXPECT_EQ(second.womenAndKids(), 65000 - 722);
  EXPECT_EQ(second.rebelForce(kTroops), 812 + 722 + 200);
}

TEST_F(RegionPhase, ShowsTheProgressCounterBeforeEachRegion) {
  updateRegions(t.game);
  std::string expected;
  for (int r = 1; r <= kRegions; ++r) expected += "\b\b" + std::string(r < 10 ? " " : "") + std::to_string(r);
  EXPECT_EQ(t.terminal.text, expected);
}

}  // namespace
}  // namespace realm
