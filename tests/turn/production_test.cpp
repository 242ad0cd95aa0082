/*
 * Checks what one call of produceCommodities does to the stockpiles of a nation. Each test sets
 * development, people or stocks on a zeroed world, runs the call and compares the stocks exactly.
 * Together the tests follow the units along their path: development capped by labour, fallout on
 * agriculture, raw materials turned into industry and industry into technology, exports moved to
 * the trade stockpile, and the limits on stock size. Stocks carry over from one call to the next,
 * so tests that call it repeatedly first reset the stocks they compare.
 */
#include "turn/production.hpp"

#include <gtest/gtest.h>

#include "support/fixture.hpp"

namespace realm {
namespace {

// Nothing is developed, stocked or exported; region 1 of nation 1 works
// with the people given.
struct Production : ::testing::Test {
  testing::TestGame t{1};
  // These references point into t.state, so t has to be declared before them: members are
  // initialised in declaration order.
  NationRecord& nation = t.state.nation(1);
  RegionRecord& region = t.state.region(1);

  // With every sector and both stockpiles at zero, whatever a test finds in stock comes from the
  // values it set itself.
  Production() {
    for (int r = 1; r <= kRegions; ++r)
      for (int k = 1; k <= kCommodities; ++k) t.state.region(r).setDevelopment(k, 0);
    for (int n = 1; n <= kNations; ++n)
      for (int k = 1; k <= kCommodities; ++k) {
        t.state.nation(n).setDomesticStockpile(k, 0);
        t.state.nation(n).setTradeStockpile(k, 0);
      }
  }
};

TEST_F(Production, CappedByDevelopmentAndWorkingPopulation) {
  struct Case {
    double development, men, womenAndKids;
    double units;
  };
  const Case cases[] = {
      {10, 600, 300, 7},     // (1800 + 300) / 300 = 7 workers' worth
      {5, 600, 300, 5},      // development is the cap
      {10, 650, 300, 7.0},   // 2250 / 300 = 7.5, cut to 7
      {10, 0, 0, 0},         // nobody works
  };
  for (const Case& c : cases) {
    // Without this reset the second case would find 7 + 5 = 12 units instead of 5.
    nation.setDomesticStockpile(kEnergy, 0);
    region.setDevelopment(kEnergy, c.development);
    region.setMen(c.men);
    region.setWomenAndKids(c.womenAndKids);
    produceCommodities(t.state);
    EXPECT_EQ(nation.domesticStockpile(kEnergy), c.units) << c.development << " " << c.men;
  }
}

TEST_F(Production, SumsTheNationsOwnRegionsOnly) {
  region.setDevelopment(kMetals, 3);
  t.state.region(2).setDevelopment(kMetals, 4);
  t.state.region(5).setDevelopment(kMetals, 6);  // nation 2's
  produceCommodities(t.state);
  // Regions 1 and 2 give 3 + 4 = 7; counting region 5 as well would give 13.
  EXPECT_EQ(nation.domesticStockpile(kMetals), 7);
  EXPECT_EQ(t.state.nation(2).domesticStockpile(kMetals), 6);
}

// Intended: fallout cuts agriculture twice.
TEST_F(Production, IntendedFalloutCutsAgricultureTwice) {
  struct Case {
    double fallout;
    double units;
  };
  const Case cases[] = {
      {10, 81},     // 100, 90, 81
      {15, 72.25},  // 100, 85, 72.25: the fraction is kept
      {0, 100},
      {100, 0},
  };
  for (const Case& c : cases) {
    nation.setDomesticStockpile(kAgriculture, 0);
    // The people stay at the game's starting numbers. The 30000 men alone are worth 3 x 30000 /
    // 300 = 300 units, so labour never caps the 100 developed here and fallout is the only cut.
    region.setDevelopment(kAgriculture, 100);
    t.state.world.setFalloutCover(c.fallout);
    produceCommodities(t.state);
    EXPECT_EQ(nation.domesticStockpile(kAgriculture), c.units) << c.fallout;
  }
}

TEST_F(Production, IndustryIsCutToTheRawMaterialsAndUsesThem) {
  region.setDevelopment(kIndustry, 10);
  nation.setDomesticStockpile(kEnergy, 3);
  nation.setDomesticStockpile(kMetals, 100);
  nation.setDomesticStockpile(kNonmetals, 100);
  produceCommodities(t.state);
  // Each unit of energy allows 2 of industry, so 3 energy cap the 10 developed at 6. Those 6 use 6
  // / 2 = 3 energy and 6 / 3 = 2 each of metals and nonmetals.
  EXPECT_EQ(nation.domesticStockpile(kIndustry), 6);
  EXPECT_EQ(nation.domesticStockpile(kEnergy), 0);
  EXPECT_EQ(nation.domesticStockpile(kMetals), 98);
  EXPECT_EQ(nation.domesticStockpile(kNonmetals), 98);
}

TEST_F(Production, IndustryCapsOfMetalsAndNonmetals) {
  region.setDevelopment(kIndustry, 10);
  nation.setDomesticStockpile(kEnergy, 100);
  nation.setDomesticStockpile(kMetals, 100);
  nation.setDomesticStockpile(kNonmetals, 2);  // 3 x 2 = 6
  produceCommodities(t.state);
  EXPECT_EQ(nation.domesticStockpile(kIndustry), 6);
  // The first round's 6 would otherwise be added to the 3 expected below. Energy is not refilled:
  // 100 - 3 = 97 are left, far more than the second round needs.
  nation.setDomesticStockpile(kIndustry, 0);
  nation.setDomesticStockpile(kMetals, 1);  // 3 x 1 = 3
  nation.setDomesticStockpile(kNonmetals, 100);
  produceCommodities(t.state);
  EXPECT_EQ(nation.domesticStockpile(kIndustry), 3);
}

TEST_F(Production, TechnologyIsCutToIndustryEnergyAndMetals) {
  struct Case {
    double industry, energy, metals;
    double technology;
    double industryLeft, energyLeft, metalsLeft;
  };
  // The scarcest input sets the output, and the amounts used are whole parts: 9 technology take 9
  // / 2 = 4.5, so 4 industry, and 8 take 8 / 3 = 2.67, so 2 energy.
  const Case cases[] = {
      {5, 100, 100, 10, 0, 97, 98},   // 2 x industry; uses 5, 3 and 2
      {100, 3, 100, 9, 96, 0, 98},    // 3 x energy; uses 4, 3 and 2
      {100, 100, 2, 8, 96, 98, 0},    // 4 x metals; uses 4, 2 and 2
  };
  for (const Case& c : cases) {
    // 20 is above every expected output, so the stocks are the cap. Industry itself stays
    // undeveloped, so its stock changes only by what technology uses.
    region.setDevelopment(kTechnology, 20);
    nation.setDomesticStockpile(kIndustry, c.industry);
    nation.setDomesticStockpile(kEnergy, c.energy);
    nation.setDomesticStockpile(kMetals, c.metals);
    nation.setDomesticStockpile(kTechnology, 0);
    produceCommodities(t.state);
    EXPECT_EQ(nation.domesticStockpile(kTechnology), c.technology) << c.industry;
    EXPECT_EQ(nation.domesticStockpile(kIndustry), c.industryLeft) << c.industry;
    EXPECT_EQ(nation.domesticStockpile(kEnergy), c.energyLeft) << c.industry;
    EXPECT_EQ(nation.domesticStockpile(kMetals), c.metalsLeft) << c.industry;
  }
}

TEST_F(Production, IndustryAndTechnologyUseTheSameMonthsRawMaterials) {
  region.setMen(30000);
  region.setDevelopment(kEnergy, 30);
  region.setDevelopment(kMetals, 30);
  region.setDevelopment(kNonmetals, 30);
  region.setDevelopment(kIndustry, 12);
  region.setDevelopment(kTechnology, 4);
  // All stocks start at 0, so the results need raw materials to be produced first, then industry,
  // then technology. In any other order the later sectors would find nothing to use.
  produceCommodities(t.state);
  // industry 12 uses 6 energy, 4 metals and 4 nonmetals; technology 4 then
  // uses 2 industry, 1 energy and 1 metals.
  EXPECT_EQ(nation.domesticStockpile(kEnergy), 23);
  EXPECT_EQ(nation.domesticStockpile(kMetals), 25);
  EXPECT_EQ(nation.domesticStockpile(kNonmetals), 26);
  EXPECT_EQ(nation.domesticStockpile(kIndustry), 10);
  EXPECT_EQ(nation.domesticStockpile(kTechnology), 4);
}

TEST_F(Production, ExportsUpToTheExportLevel) {
  struct Case {
    double level;
    double trade, domestic;
  };
  const Case cases[] = {
      {50, 30, 0},   // everything exported
      {10, 10, 20},  // the rest stays at home
      {0, 0, 30},    // no exports
      {-20, 0, 30},  // an import quota exports nothing
      {2.5, 2, 28},  // the level's whole part
  };
  for (const Case& c : cases) {
    // Both stockpiles are emptied so that trade and domestic stock always add up to this case's 30
    // units, as in 2 + 28 for a level of 2.5.
    nation.setDomesticStockpile(kNonmetals, 0);
    nation.setTradeStockpile(kNonmetals, 0);
    nation.setExportImportLevel(kNonmetals, c.level);
    region.setDevelopment(kNonmetals, 30);
    region.setMen(30000);
    produceCommodities(t.state);
    EXPECT_EQ(nation.tradeStockpile(kNonmetals), c.trade) << c.level;
    EXPECT_EQ(nation.domesticStockpile(kNonmetals), c.domestic) << c.level;
  }
}

// Intended: an overfull stockpile collapses to 100 units.
TEST_F(Production, IntendedStockpileOverAMillionCollapsesTo100) {
  // The limit is strict and applies to each stockpile by itself: one unit over a million collapses
  // the trade stock of energy, while exactly a million at home is kept.
  nation.setTradeStockpile(kEnergy, 1000001);
  nation.setDomesticStockpile(kEnergy, 1000000);  // not over: kept
  nation.setDomesticStockpile(kMetals, 1000001);
  nation.setTradeStockpile(kMetals, -5);  // below 0 becomes 0
  produceCommodities(t.state);
  EXPECT_EQ(nation.tradeStockpile(kEnergy), 100);
  EXPECT_EQ(nation.domesticStockpile(kEnergy), 1000000);
  EXPECT_EQ(nation.domesticStockpile(kMetals), 100);
  EXPECT_EQ(nation.tradeStockpile(kMetals), 0);
}

TEST_F(Production, AnEmbargoedNationStillProduces) {
  // Nation 9's ships put nation 1 under embargo, which bars it from trade. The 4 units developed
  // are far below what 30000 men can work, so a lower result could only come from the embargo.
  t.state.nation(9).setEmbargoShips(1, 5);
  region.setDevelopment(kEnergy, 4);
  region.setMen(30000);
  produceCommodities(t.state);
  EXPECT_EQ(nation.domesticStockpile(kEnergy), 4);
}

}  // namespace
}  // namespace realm
