#include "turn/trade.hpp"

#include <gtest/gtest.h>

#include "support/fixture.hpp"

namespace realm {
namespace {

// No stocks to sell, no quotas, empty treasuries; nation 1 wants 100 units
// of agriculture and pays at most 40 a unit.
struct Trade : ::testing::Test {
  testing::TestGame t{1};
  NationRecord& buyer = t.state.nation(1);

  Trade() {
    for (int n = 1; n <= kNations; ++n) {
      NationRecord& nation = t.state.nation(n);
      nation.setTreasury(0);
      for (int k = 1; k <= kCommodities; ++k) {
        nation.setDomesticStockpile(k, 0);
        nation.setTradeStockpile(k, 0);
      }
    }
    buyer.setExportImportLevel(kAgriculture, -100);
    buyer.setAskingPrice(kAgriculture, 40);
  }

  void offer(int seller, double units, double price, char postureTowardBuyer = 'N') {
    NationRecord& nation = t.state.nation(seller);
    nation.setTradeStockpile(kAgriculture, units);
    nation.setAskingPrice(kAgriculture, price);
    nation.setRelation(1, postureTowardBuyer);
  }
  double stock(int n) { return t.state.nation(n).tradeStockpile(kAgriculture); }
  double treasury(int n) { return t.state.nation(n).treasury(); }
};

TEST_F(Trade, BuysFromTheCheapestWillingSellersUpToItsOwnPrice) {
  offer(2, 60, 30);
  offer(3, 100, 35);
  offer(4, 100, 41);       // dearer than the buyer pays
  offer(5, 100, 20, 'H');  // hostile toward the buyer
  offer(6, 100, 10, 'W');  // at war with it
  tradeCommodities(t.game);
  EXPECT_EQ(buyer.domesticStockpile(kAgriculture), 100);
  EXPECT_EQ(stock(2), 0);
  EXPECT_EQ(stock(3), 60);
  EXPECT_EQ(treasury(2), 60 * 30);
  EXPECT_EQ(treasury(3), 40 * 35);
  EXPECT_EQ(treasury(1), -(60 * 30 + 40 * 35));  // into debt
  for (int n : {4, 5, 6}) {
    EXPECT_EQ(stock(n), 100) << n;
    EXPECT_EQ(treasury(n), 0) << n;
  }
  EXPECT_TRUE(t.random.calls.empty());
}

TEST_F(Trade, FriendlyAndAlliedSellersGiveDiscounts) {
  struct Case {
    char posture;
    double asking;
    bool sells;
    double paid;  // per unit
  };
  const Case cases[] = {
      {'F', 40, true, 36},    // a tenth off
      {'A', 40, true, 32},    // a fifth off
      {'F', 44, true, 39.6},  // the discount brings it under the buyer's price
      {'A', 50, true, 40},    // exactly the buyer's price
      {'N', 44, false, 0},    // no discount, too dear
      {'S', 40, true, 40},    // any other posture pays the full price
  };
  for (const Case& c : cases) {
    buyer.setDomesticStockpile(kAgriculture, 0);
    buyer.setTreasury(0);
    t.state.nation(2).setTreasury(0);
    offer(2, 10, c.asking, c.posture);
    tradeCommodities(t.game);
    EXPECT_EQ(buyer.domesticStockpile(kAgriculture), c.sells ? 10 : 0) << c.posture << c.asking;
    EXPECT_DOUBLE_EQ(treasury(2), c.sells ? 10 * c.paid : 0) << c.posture << c.asking;
  }
}

TEST_F(Trade, EachSellerSellsOnceAndTheCheapestFirst) {
  offer(2, 30, 39);
  offer(3, 30, 20);
  offer(4, 30, 25);
  tradeCommodities(t.game);
  EXPECT_EQ(stock(3), 0);
  EXPECT_EQ(stock(4), 0);
  EXPECT_EQ(stock(2), 0);
  EXPECT_EQ(buyer.domesticStockpile(kAgriculture), 90);  // the quota is not met
}

TEST_F(Trade, AmongEquallyCheapSellersALaterOneReplacesBelowTwoTenths) {
  offer(2, 10, 30);
  offer(3, 10, 30);
  offer(4, 10, 30);
  buyer.setExportImportLevel(kAgriculture, -15);
  // First purchase: 3 replaces 2 (0.1), 4 does not replace 3 (0.5).
  // Second: 2 is first again, 4 replaces it (0.19).
  for (double draw : {0.1, 0.5, 0.19}) t.random.push(draw);
  tradeCommodities(t.game);
  EXPECT_EQ(t.random.left(), 0u);
  EXPECT_EQ(t.random.calls.size(), 3u);
  EXPECT_EQ(stock(2), 10);
  EXPECT_EQ(stock(3), 0);
  EXPECT_EQ(stock(4), 5);
  EXPECT_EQ(buyer.domesticStockpile(kAgriculture), 15);
}

TEST_F(Trade, ADrawOfTwoTenthsKeepsTheEarlierSeller) {
  offer(2, 10, 30);
  offer(3, 10, 30);
  buyer.setExportImportLevel(kAgriculture, -5);
  t.random.push(0.2);
  tradeCommodities(t.game);
  EXPECT_EQ(stock(2), 5);
  EXPECT_EQ(stock(3), 10);
}

TEST_F(Trade, EmbargoedNationsNeitherBuyNorSell) {
  offer(2, 100, 30);
  t.state.nation(9).setEmbargoShips(1, 3);  // ships against the buyer
  tradeCommodities(t.game);
  EXPECT_EQ(buyer.domesticStockpile(kAgriculture), 0);
  EXPECT_EQ(stock(2), 100);

  t.state.nation(9).setEmbargoShips(1, 0);
  t.state.nation(1).setEmbargoShips(2, 1);  // the buyer's own ships against the seller
  offer(3, 100, 35);
  tradeCommodities(t.game);
  EXPECT_EQ(stock(2), 100);
  EXPECT_EQ(stock(3), 0);
  EXPECT_EQ(buyer.domesticStockpile(kAgriculture), 100);
}

TEST(IsEmbargoed, AnyNationsShipsCount) {
  testing::TestGame t(1);
  EXPECT_FALSE(isEmbargoed(t.state, 4));
  t.state.nation(20).setEmbargoShips(4, 0.5);
  EXPECT_TRUE(isEmbargoed(t.state, 4));
  EXPECT_FALSE(isEmbargoed(t.state, 20));
  t.state.nation(4).setEmbargoShips(4, 1);  // even its own entry
  t.state.nation(20).setEmbargoShips(4, 0);
  EXPECT_TRUE(isEmbargoed(t.state, 4));
}

// Intended: imports are bought whatever the treasury holds.
TEST_F(Trade, IntendedPurchasesAreMadeWhateverTheTreasury) {
  buyer.setTreasury(-1000000);
  offer(2, 10, 30);
  tradeCommodities(t.game);
  EXPECT_EQ(buyer.domesticStockpile(kAgriculture), 10);
  EXPECT_EQ(buyer.treasury(), -1000300);
}

// Intended: a buyer may buy from its own trade stockpile; the payment cancels.
TEST_F(Trade, IntendedABuyerCanBeItsOwnSeller) {
  buyer.setTradeStockpile(kAgriculture, 50);
  buyer.setAskingPrice(kAgriculture, 30);
  buyer.setExportImportLevel(kAgriculture, -20);
  buyer.setTreasury(1000);
  tradeCommodities(t.game);
  EXPECT_EQ(buyer.tradeStockpile(kAgriculture), 30);
  EXPECT_EQ(buyer.domesticStockpile(kAgriculture), 20);
  EXPECT_EQ(buyer.treasury(), 1000);
}

TEST_F(Trade, EarlierBuyersEmptyStocksForLaterOnes) {
  buyer.setExportImportLevel(kAgriculture, 0);
  offer(10, 50, 10);
  for (int b : {3, 7}) {
    t.state.nation(b).setExportImportLevel(kAgriculture, -50);
    t.state.nation(b).setAskingPrice(kAgriculture, 40);
  }
  tradeCommodities(t.game);
  EXPECT_EQ(t.state.nation(3).domesticStockpile(kAgriculture), 50);
  EXPECT_EQ(t.state.nation(7).domesticStockpile(kAgriculture), 0);
}

TEST_F(Trade, EveryCommodityHasItsOwnQuota) {
  buyer.setExportImportLevel(kAgriculture, 0);
  NationRecord& seller = t.state.nation(2);
  seller.setTradeStockpile(kTechnology, 8);
  seller.setAskingPrice(kTechnology, 500);
  buyer.setExportImportLevel(kTechnology, -5);
  buyer.setAskingPrice(kTechnology, 500);
  tradeCommodities(t.game);
  EXPECT_EQ(buyer.domesticStockpile(kTechnology), 5);
  EXPECT_EQ(seller.tradeStockpile(kTechnology), 3);
  EXPECT_EQ(seller.treasury(), 2500);
}

}  // namespace
}  // namespace realm
