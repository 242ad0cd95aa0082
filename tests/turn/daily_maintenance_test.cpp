#include "turn/daily_maintenance.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fixture.hpp"
#include "world/side_stores.hpp"

namespace realm {
namespace {

using Lines = std::vector<std::string>;

std::string counter(int last) {
  std::string text;
  for (int i = 1; i <= last; ++i) text += "\b\b" + std::string(i < 10 ? " " : "") + std::to_string(i);
  return text;
}

// The fixture world is calm: the turn draws only the 20 spying allowances.
struct Maintenance : ::testing::Test {
  testing::TestGame t{1};

  Maintenance() { t.state.world.setMaintenanceDate("26/12/21"); }  // yesterday
  // Runs the maintenance on the given day.
  void runOn(int year, int month, int day) {
    t.clock.date = {year, month, day};
    for (int n = 1; n <= kNations; ++n) t.random.push(0);
    runDailyMaintenance(t.game);
  }
};

TEST_F(Maintenance, ANewDayShowsTheReportAndAdvancesOneMonth) {
  runOn(2026, 12, 22);
  EXPECT_EQ(t.terminal.text,
            "Running Daily Maintenance\r\n"
            "-------------------------\r\n"
            "Changing date . . . \r\n"
            "Developing new commodities . . .\r\n"
            "Trading commodities . . . (could take a while)\r\n"
            "Updating nation   " + counter(20) + "\r\n"
            "Updating region   " + counter(80) + "\r\n"
            "Ok, all done.\r\n");
  EXPECT_EQ(t.terminal.clears, 1);
  EXPECT_EQ(t.state.world.maintenanceDate(), "26/12/22");
  EXPECT_EQ(t.state.world.month(), 2);
  EXPECT_EQ(t.state.world.year(), 2000);
  EXPECT_EQ(testing::newsLines(t.state), (Lines{std::string(kYearHeading), "JAN", "FEB"}));
  EXPECT_EQ(t.random.left(), 0u);
}

TEST_F(Maintenance, RunsThePhasesAndRecountsTheWorld) {
  // Nation 2 exports agriculture that nation 1 imports in the same month.
  NationRecord& seller = t.state.nation(2);
  NationRecord& buyer = t.state.nation(1);
  for (int n = 1; n <= kNations; ++n) t.state.nation(n).setTradeStockpile(kAgriculture, 0);
  seller.setExportImportLevel(kAgriculture, 25);
  buyer.setExportImportLevel(kAgriculture, -25);
  t.state.world.setWorldPopulation(0);
  runOn(2026, 12, 22);
  EXPECT_EQ(seller.tradeStockpile(kAgriculture), 0);  // bought as soon as made
  EXPECT_EQ(seller.treasury() - buyer.treasury(), 2 * 25 * 100);
  double population = 0;
  for (int r = 1; r <= kRegions; ++r)
    population += t.state.region(r).men() + t.state.region(r).womenAndKids() + t.state.region(r).rebelForce(kTroops);
  for (int n = 1; n <= kNations; ++n) population += t.state.nation(n).troops();
  EXPECT_EQ(t.state.world.worldPopulation(), population);
  EXPECT_GT(population, 7400000);  // the regions grew
}

// The draws of the phases come in the order the phases run: trade (a tie
// between two sellers), then the nations' spying allowances, then the
// regions (a revolt that finds no richer nation).
TEST_F(Maintenance, ThePhasesDrawInTheirOrder) {
  for (int n = 1; n <= kNations; ++n) t.state.nation(n).setTradeStockpile(kAgriculture, 0);
  t.state.nation(3).setTradeStockpile(kAgriculture, 100);
  t.state.nation(4).setTradeStockpile(kAgriculture, 100);  // the same price, 100
  t.state.nation(1).setExportImportLevel(kAgriculture, -50);
  // Region 1 is empty and its 100 rebels face no army; nation 1 stays the
  // richest nation after its budget, so the region joins a random one.
  NationRecord& owner = t.state.nation(1);
  owner.setTreasury(20000000);
  owner.setForce(kTroops, 0);
  RegionRecord& region = t.state.region(1);
  region.setMen(0);
  region.setWomenAndKids(0);
  region.setRebelForce(kTroops, 100);
  t.clock.date = {2026, 12, 22};
  t.random.push(0.1);  // nation 4 replaces nation 3
  for (int n = 1; n <= kNations; ++n) t.random.push(0);
  t.random.push(0);  // nation 1 itself: drawn again
  t.random.push(4);  // nation 5
  runDailyMaintenance(t.game);

  EXPECT_EQ(t.random.left(), 0u);
  ASSERT_EQ(t.random.calls.size(), 23u);
  EXPECT_EQ(t.random.calls[0].kind, 'r');
  for (std::size_t i = 1; i <= 20; ++i) {
    EXPECT_EQ(t.random.calls[i].kind, 'b') << i;
    EXPECT_EQ(t.random.calls[i].n, 5) << i;
  }
  EXPECT_EQ(t.random.calls[21].n, 20);
  EXPECT_EQ(t.random.calls[22].n, 20);
  EXPECT_EQ(t.state.nation(4).tradeStockpile(kAgriculture), 50);
  EXPECT_EQ(t.state.nation(3).tradeStockpile(kAgriculture), 100);
  EXPECT_EQ(region.owner(), 5);
}

// The turn into January lowers the fallout before the month's harvest.
TEST_F(Maintenance, FalloutFadesBeforeTheHarvest) {
  t.state.world.setMonth(12);
  testing::writeGameFiles(t.state);
  t.state.world.setFalloutCover(51);
  runOn(2026, 12, 22);
  ASSERT_EQ(t.state.world.falloutCover(), 50);
  // 4 regions x 10 units, halved twice: 10; the people then eat
  // (4 x 90000 + 10000) / 1500 = 246 of the 1010 units.
  EXPECT_EQ(t.state.nation(1).domesticStockpile(kAgriculture), 764);
  // Energy is not cut: 1000 + 40, less 20 for industry and 13 for
  // technology, less the 246 eaten.
  EXPECT_EQ(t.state.nation(1).domesticStockpile(kEnergy), 761);
}

TEST_F(Maintenance, TwoCallersOnOneDayOnlyTheFirstRunsTheTurn) {
  runOn(2026, 12, 22);
  t.terminal.clearRecord();
  t.clock.date = {2026, 12, 22};
  runDailyMaintenance(t.game);
  EXPECT_EQ(t.terminal.text, "");
  EXPECT_EQ(t.terminal.clears, 0);
  EXPECT_EQ(t.state.world.month(), 2);
  EXPECT_EQ(t.random.calls.size(), 20u);  // only the first run drew
}

TEST_F(Maintenance, AnyOtherDateTextRunsExactlyOneMonth) {
  const char* stored[] = {
      "",            // never run
      "26/12/21",    // yesterday
      "26/12/30",    // a later day: the clock was set back
      "2026-12-22",  // another form of today
      "20/01/01",    // many days without visits: still one month
  };
  for (const char* date : stored) {
    testing::TestGame fresh(1);
    fresh.state.world.setMaintenanceDate(date);
    for (int n = 1; n <= kNations; ++n) fresh.random.push(0);
    runDailyMaintenance(fresh.game);
    EXPECT_EQ(fresh.state.world.month(), 2) << date;
    EXPECT_EQ(fresh.state.world.maintenanceDate(), "26/12/22") << date;
  }
}

TEST_F(Maintenance, DecemberRollsOverIntoANewYearsPaper) {
  t.state.world.setMonth(12);
  testing::writeGameFiles(t.state);  // this year's paper up to its DEC heading
  writeNews(t.state, "A December story");
  runOn(2026, 12, 22);
  EXPECT_EQ(t.state.world.month(), 1);
  EXPECT_EQ(t.state.world.year(), 2001);
  EXPECT_EQ(t.state.gameDate, "JAN 2001");
  EXPECT_EQ(testing::newsLines(t.state, kLastYearFile),
            (Lines{std::string(kYearHeading), "DEC", "A December story"}));
  EXPECT_EQ(testing::newsLines(t.state), (Lines{std::string(kYearHeading), "JAN"}));
}

// Intended: radiation and fallout fade only in the first two months.
TEST_F(Maintenance, IntendedRadiationAndFalloutDecayInJanuaryAndFebruaryOnly) {
  t.state.world.setMonth(12);
  testing::writeGameFiles(t.state);
  t.state.world.setRadiationLevel(3);
  t.state.world.setFalloutCover(2);
  // The turn into January, February, then March to December.
  const double radiation[] = {2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const double fallout[] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int m = 1; m <= 12; ++m) {
    runOn(2027, 1, m);
    ASSERT_EQ(t.state.world.month(), m);
    EXPECT_EQ(t.state.world.radiationLevel(), radiation[m - 1]) << m;
    EXPECT_EQ(t.state.world.falloutCover(), fallout[m - 1]) << m;
  }
}

TEST_F(Maintenance, RadiationBelowOneStays) {
  t.state.world.setMonth(12);
  testing::writeGameFiles(t.state);
  t.state.world.setRadiationLevel(0.5);
  t.state.world.setFalloutCover(0.5);
  runOn(2026, 12, 22);
  EXPECT_EQ(t.state.world.month(), 1);
  EXPECT_EQ(t.state.world.radiationLevel(), 0.5);
  EXPECT_EQ(t.state.world.falloutCover(), 0.5);
}

TEST_F(Maintenance, AMissingThisYearsPaperIsCreated) {
  std::filesystem::remove(t.state.file(kThisYearFile));
  runOn(2026, 12, 22);
  EXPECT_EQ(testing::newsLines(t.state), (Lines{"FEB"}));
}

}  // namespace
}  // namespace realm
