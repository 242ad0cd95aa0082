#include "departments/civil/world_status.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixture.hpp"

namespace realm {
namespace {

using Lines = std::vector<std::string>;

// The fixture world with a little variety: radiation and fallout, more
// agriculture in nation 1's stock and in region 1, and nation 20 without
// regions and in debt.
struct WorldStatus : ::testing::Test {
  testing::TestGame t{1};

  WorldStatus() {
    t.state.world.setRadiationLevel(3.4);
    t.state.world.setFalloutCover(12.5);
    t.state.nation(1).setDomesticStockpile(kAgriculture, 5000);
    t.state.nation(2).setTradeStockpile(kTechnology, 0);
    t.state.region(1).setDevelopment(kAgriculture, 1010);
    for (int r = 77; r <= 80; ++r) t.state.region(r).setOwner(19);
    t.state.nation(20).setTreasury(-5000);
    recomputeWorldPopulation(t.state);
  }
  Lines show(const char* keys) {
    t.terminal.type(keys);
    showWorldStatus(t.game);
    EXPECT_EQ(t.terminal.keysLeft(), 0u);
    return t.terminal.lines();
  }
};

const Lines kSummary = {
    "World status as of JAN 2000",
    "World population:  7,400,000",
    "Radiation levels:  3%",
    "Fallout cloud cover:  13%",
    "** World Market Report **",
    "  Commodity   Volume   Development",
    "  =========   ======   ===========",
    "Agriculture   26,000          1800",  // 1000 more in region 1; four digits take no comma
    "     Energy   22,000           800",
    "     Metals   22,000           800",
    "  Nonmetals   22,000           800",
    "   Industry   22,000           800",
    " Technology   21,900           800",  // nation 2 sells none
};

TEST_F(WorldStatus, ExactFiguresOfTheWholeWorld) {
  Lines lines = show("n");
  Lines expected = kSummary;
  expected.push_back("See nation list? No");
  expected.push_back("");
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(t.terminal.clears, 1);
  EXPECT_EQ(t.terminal.listLines, 13);
}

TEST_F(WorldStatus, TheNationList) {
  Lines lines = show("y");
  ASSERT_EQ(lines.size(), kSummary.size() + 1 + 2 + 20 + 1);
  std::size_t at = kSummary.size();
  EXPECT_EQ(lines[at++], "See nation list? Yes");
  EXPECT_EQ(lines[at++], "                       Nation   Regions   Economic Worth ($)");
  EXPECT_EQ(lines[at++], "                       ======   =======   ==================");
  // 4 regions of 3,550,000 and 10,000,000 in the treasury; region 1 has
  // 1000 more points of agriculture at 25,000.
  EXPECT_EQ(lines[at], std::string(18, ' ') + "NationA( 1)" + "         4" + "           49,200,000");
  EXPECT_EQ(lines[at + 1], std::string(18, ' ') + "NationB( 2)" + "         4" + "           24,200,000");
  EXPECT_EQ(lines[at + 18], std::string(18, ' ') + "NationS(19)" + "         8" + "           38,400,000");
  // No regions: its treasury, negative in debt.
  EXPECT_EQ(lines[at + 19], std::string(18, ' ') + "NationT(20)" + "         0" + "               -5,000");
  EXPECT_EQ(t.terminal.listLines, 13 + 20);
}

}  // namespace
}  // namespace realm
