/*
 * Runs the nations' monthly phase on a small world and compares treasury, stocks, allowances and
 * terminal text with figures worked by hand. Nation 1 is cut down to one region so the sums stay
 * short. The phase takes one draw per nation for the spying allowance, so the draws must be queued
 * before it runs.
 */
#include "turn/nation_budget.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/fixture.hpp"

namespace realm {
namespace {

// Nation 1 owns region 1 only; the other nations keep the fixture's figures.
struct NationPhase : ::testing::Test {
  testing::TestGame t{1};
  // Both references point into t, so t must stay declared before them.
  NationRecord& nation = t.state.nation(1);
  RegionRecord& region = t.state.region(1);

  NationPhase() {
    for (int r = 2; r <= 4; ++r) t.state.region(r).setOwner(2);
  }
  void run() {
    for (int n = 1; n <= kNations; ++n) t.random.push(0);
    updateNations(t.game);
  }
};

TEST_F(NationPhase, ChargesSpendingAndUpkeepAndCollectsTaxes) {
  region.setMen(1000);
  region.setWomenAndKids(2000);
  for (int k = 1; k <= kCommodities; ++k) region.setDevelopment(k, 0);
  region.setDevelopment(kAgriculture, 10);  // 10 x 25000 / 100 = 2500 taxable
  nation.setSocialSpending(2);
  nation.setTaxRate(10);
  nation.setForce(kTroops, 100);
  nation.setForce(kTanks, 2);
  nation.setForce(kPlanes, 1);
  nation.setForce(kShips, 1);
  for (int k = kMinutemanSilos; k <= kSpacePlatforms; ++k) nation.setNuclearForce(k, 1);
  nation.setNuclearDefense(4);
  nation.setTreasury(1000000);
  run();
  // - 3000 x 2 social spending
  // - (5000 + 2000 + 3000 + 8000) forces
  // - (500 + 3000 + 8000 + 5000 + 25000) nuclear forces
  // - 4 x 2500 nuclear defense
  // + (17 x 1000 + 4 x 2000 + 2500) x 10 / 5 taxes
  EXPECT_EQ(nation.treasury(), 1000000 - 6000 - 18000 - 41500 - 10000 + 55000);
}

TEST_F(NationPhase, NoTaxNoIncomeNoSpendingNoCost) {
  struct Case {
    double taxRate, socialSpending;
    double change;
  };
  // Region 1: 30000 men, 60000 women and children, development 10 of each
  // (35500 taxable); forces 10000, 100, 50, 20 cost 910000.
  const Case cases[] = {
      {0, 0, -910000},                                        // upkeep only
      {0, 5, -910000 - 90000 * 5},                            // social cost
      {20, 0, -910000 + (17 * 30000 + 4 * 60000 + 35500) * 4.0},  // taxes
  };
  // Each case needs its own world, because updateNations changes the treasury the next one would
  // start from. The last case nets 785500 x 4 - 910000 = 2232000.
  for (const Case& c : cases) {
    testing::TestGame fresh(1);
    for (int r = 2; r <= 4; ++r) fresh.state.region(r).setOwner(2);
    NationRecord& n1 = fresh.state.nation(1);
    n1.setTaxRate(c.taxRate);
    n1.setSocialSpending(c.socialSpending);
    for (int n = 1; n <= kNations; ++n) fresh.random.push(0);
    updateNations(fresh.game);
    EXPECT_EQ(n1.treasury(), 10000000 + c.change) << c.taxRate << " " << c.socialSpending;
  }
}

TEST_F(NationPhase, ANationWithoutRegionsPaysUpkeepAndEatsItsTroopsRation) {
  NationRecord& landless = t.state.nation(20);
  // With its regions gone, nation 20 feeds only its 3000 troops: 3000 / 1500 = 2 units from each
  // stock of 1000.
  for (int r = 77; r <= 80; ++r) t.state.region(r).setOwner(19);
  landless.setForce(kTroops, 3000);
  run();
  EXPECT_EQ(landless.treasury(), 10000000 - (3000 * 50 + 100 * 1000 + 50 * 3000 + 20 * 8000));
  for (int k = 1; k <= kCommodities; ++k) EXPECT_EQ(landless.domesticStockpile(k), 998) << k;
}

TEST_F(NationPhase, ThePeopleEatTheirRationOrWhatThereIs) {
  region.setMen(150000);
  region.setWomenAndKids(150000);
  // The fixture's 10000 troops would eat too and raise the ration to 206.
  nation.setForce(kTroops, 0);  // ration 300000 / 1500 = 200
  for (int k = 1; k <= kCommodities; ++k) nation.setDomesticStockpile(k, 500);
  // Less than the ration of 200, so the stock must stop at zero and not go negative.
  nation.setDomesticStockpile(kEnergy, 50);
  nation.setDomesticStockpile(kMetals, 200.5);
  run();
  EXPECT_EQ(nation.domesticStockpile(kAgriculture), 300);
  EXPECT_EQ(nation.domesticStockpile(kEnergy), 0);
  EXPECT_EQ(nation.domesticStockpile(kMetals), 0.5);
  EXPECT_EQ(nation.domesticStockpile(kTechnology), 300);
  EXPECT_EQ(nation.tradeStockpile(kAgriculture), 100);  // trade stocks are not eaten
}

TEST_F(NationPhase, RenewsSpyingAndAttackAllowancesInNationOrder) {
  for (int n = 1; n <= kNations; ++n) {
    t.state.nation(n).setAttacksLeft(0);
    t.state.nation(n).setSpyOperationsLeft(0);
    // Draws that differ between neighbours reveal a mixed-up order: nation 4 ends with 9, nation 5
    // with 5. run() would queue zeros behind these, so the phase is called directly.
    t.random.push(n % 5);
  }
  updateNations(t.game);
  // One draw per nation and no more, so the attack allowance of 5 involves no chance.
  ASSERT_EQ(t.random.calls.size(), 20u);
  for (int n = 1; n <= kNations; ++n) {
    EXPECT_EQ(t.random.calls[static_cast<std::size_t>(n - 1)].n, 5);
    EXPECT_EQ(t.state.nation(n).spyOperationsLeft(), 5 + n % 5) << n;
    EXPECT_EQ(t.state.nation(n).attacksLeft(), 5) << n;
  }
}

TEST_F(NationPhase, ShowsTheProgressCounterBeforeEachNation) {
  run();
  std::string expected;
  // Two backspaces go back over the previous number, so each number is padded to two columns.
  for (int n = 1; n <= kNations; ++n) expected += "\b\b" + std::string(n < 10 ? " " : "") + std::to_string(n);
  EXPECT_EQ(t.terminal.text, expected);
}

}  // namespace
}  // namespace realm
