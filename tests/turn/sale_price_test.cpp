#include "turn/sale_price.hpp"

#include <gtest/gtest.h>

#include "support/fixture.hpp"

namespace realm {
namespace {

TEST(SalePrice, TheSellersPostureTowardTheBuyerGivesTheDiscount) {
  struct Case {
    char sellerPosture;  // seller toward buyer
    char buyerPosture;   // buyer toward seller: never matters
    double asking;
    double price;
  };
  const Case cases[] = {
      {'N', 'N', 40, 40},    // neutral: full price
      {'F', 'N', 40, 36},    // friendly: a tenth off
      {'A', 'N', 40, 32},    // allied: a fifth off
      {'H', 'A', 40, 40},    // hostile: full price
      {'W', 'A', 40, 40},    // at war: full price
      {'N', 'A', 40, 40},    // the buyer's friendship gives nothing
      {'F', 'N', 45, 40.5},  // fractions are kept
      {'A', 'N', 0, 0},      // a free commodity stays free
  };
  for (const Case& c : cases) {
    testing::TestGame t(1);
    t.state.nation(2).setAskingPrice(kMetals, c.asking);
    t.state.nation(2).setRelation(1, c.sellerPosture);
    t.state.nation(1).setRelation(2, c.buyerPosture);
    EXPECT_DOUBLE_EQ(salePrice(t.state, 2, 1, kMetals), c.price) << c.sellerPosture << c.asking;
  }
}

TEST(SalePrice, ANationsOwnStockIsAtItsAskingPrice) {
  testing::TestGame t(1);
  t.state.nation(1).setAskingPrice(kEnergy, 70);
  EXPECT_EQ(salePrice(t.state, 1, 1, kEnergy), 70);  // its posture toward itself is 'S'
}

}  // namespace
}  // namespace realm
