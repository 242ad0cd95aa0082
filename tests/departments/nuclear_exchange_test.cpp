// A whole nuclear exchange played through the nuclear department's menu,
// then the world saved and read back from its files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "departments/forces/nuclear_forces.hpp"
#include "support/fixture.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

using ::testing::Contains;

// The draws of one region's damage after its hits.
void pushStrike(testing::ScriptedRandom& random, double womenAndKids, double men, double development,
                int falloutStep, double fallout, int radiationStep, double radiation) {
  random.push(womenAndKids);
  random.push(men);
  random.push(0);  // Minuteman silos
  random.push(0);  // MX silos
  for (int k = 0; k < 6; ++k) random.push(development);
  random.push(falloutStep);
  random.push(fallout);
  random.push(radiationStep);
  random.push(radiation);
}

TEST(NuclearExchange, BuildDefendAttackAndTheRetaliationReachTheWorldFiles) {
  testing::TestGame t;
  GameState& s = t.state;
  // NationA (the player) and NationB are at war; NationC is NationB's ally.
  s.nation(1).setRelation(2, 'W');
  s.nation(2).setRelation(1, 'W');
  s.nation(3).setRelation(2, 'A');
  NationRecord& b = s.nation(2);
  b.setNuclearForce(kMinutemanSilos, 4);
  b.setNuclearForce(kMxSilos, 1);
  b.setNuclearDefense(50);
  b.setRetaliationLevel(kRetaliateHome, 100);
  NationRecord& c = s.nation(3);
  c.setNuclearForce(kSubmarines, 2);
  c.setRetaliationLevel(kRetaliateAllies, 50);

  testing::ScriptTerminal& keys = t.terminal;
  keys.type("b" "x");  // build one MX silo
  keys.typeLine("1");
  keys.type("n");
  keys.type("u");  // ten points of defense
  keys.typeLine("10");
  keys.type("a");  // attack NationB
  keys.typeLine("2");
  keys.typeLine("q");
  keys.type("y");
  keys.typeLine("1");  // the MX silo: 10 warheads
  keys.typeLine("6");  // on Region5
  keys.typeLine("4");  // on Region6
  keys.type("vq");

  testing::ScriptedRandom& r = t.random;
  // Region5: NationB's defense of 50 stops two of six.
  for (double d : {0.9, 0.9, 0.9, 0.9, 0.2, 0.3}) r.push(d);
  pushStrike(r, 0.5, 0.25, 0.5, 1, 0.5, 0, 0.5);  // 4 hits: 4,000 and 1,000 killed
  // Region6: all four hit.
  for (int i = 0; i < 4; ++i) r.push(0.9);
  pushStrike(r, 0.25, 0, 0, 0, 0.99, 1, 0.99);  // 2,000 killed
  // The retaliation: 14 from NationB's silos, 10 from NationC's submarine.
  for (int i = 0; i < 4; ++i) r.push(0.05);  // stopped by the new defense
  for (int i = 0; i < 10; ++i) r.push(0.5);
  r.push(0.1);  // 20 hits: 2,000 troops
  for (int region = 1; region <= 4; ++region) pushStrike(r, 0.1, 0.2, 0.5, 0, 0, 0, 0);  // 5 hits each

  runNuclearDepartment(t.game);
  EXPECT_EQ(keys.keysLeft(), 0u);
  EXPECT_EQ(r.left(), 0u);

  std::vector<std::string> lines = keys.lines();
  auto from = std::find(lines.begin(), lines.end(), "Select target nations, and hit \"Q\" after last one.");
  auto to = std::find(lines.begin(), lines.end(), "Your army loses 2000 troops.");
  ASSERT_NE(to, lines.end());
  std::vector<std::string> attack(from, to + 1);
  // The silos NationB fired back are gone before the groundbursts look
  // for them.
  EXPECT_EQ(attack, (std::vector<std::string>{
      "Select target nations, and hit \"Q\" after last one.",
      "\"Q\" will NOT abort.",
      "Toggle what nation? [? for list, Q aborts] 2",
      "NationB is now a target.",
      "Toggle what nation? [? for list, Q aborts] q",
      "Target nation(s):",
      "NationB",
      "Do you really wish to launch the attack? Yes",
      "24 warhead(s) will be launched in retaliation, 10 of them from submarines.",
      "Select forces to use:",
      "Minuteman silos [0] :0",
      "MX silos [1] :1",
      "submarines [0] :0",
      "bombers [0] :0",
      "space platforms [0] :0",
      "Targetting Region5",
      "10 vulnerable warhead(s) and 0 sub warhead(s) left.",
      "Drop how many normal warheads? 6",
      "Drop how many submarine warheads? 0",
      "--- Damage report for Region5 ---",
      "5000 people killed by airbursts in Region5.",
      "0 minuteman and 0 MX silos destroyed by groundbursts.",
      "Development of Agriculture reduced 2 points",
      "Development of Energy reduced 2 points",
      "Development of Metals reduced 2 points",
      "Development of Nonmetals reduced 2 points",
      "Development of Industry reduced 2 points",
      "Development of Technology reduced 2 points",
      "Targetting Region6",
      "4 vulnerable warhead(s) and 0 sub warhead(s) left.",
      "Drop how many normal warheads? 4",
      "Drop how many submarine warheads? 0",
      "--- Damage report for Region6 ---",
      "2000 people killed by airbursts in Region6.",
      "0 minuteman and 0 MX silos destroyed by groundbursts.",
      "Development of Agriculture reduced 0 points",
      "Development of Energy reduced 0 points",
      "Development of Metals reduced 0 points",
      "Development of Nonmetals reduced 0 points",
      "Development of Industry reduced 0 points",
      "Development of Technology reduced 0 points",
      "",
      "Now tracking incoming enemy missiles. . .",
      "",
      "Your army loses 2000 troops.",
  }));

  // What the caller saw afterwards.
  EXPECT_THAT(lines, Contains("MX silos:  0"));
  EXPECT_THAT(lines, Contains("Defense:  10%"));

  saveWorld(s);
  GameState loaded;
  loaded.directory = s.directory;
  loadWorld(loaded);

  const NationRecord& a = loaded.nation(1);
  EXPECT_EQ(a.nuclearForce(kMxSilos), 0);
  EXPECT_EQ(a.nuclearDefense(), 10);
  EXPECT_EQ(a.troops(), 8000);
  EXPECT_EQ(a.treasury(), 10000000 - 14000000 - 30000000);
  EXPECT_EQ(a.domesticStockpile(kMetals), 1000 - 10 - 50);
  EXPECT_EQ(a.domesticStockpile(kTechnology), 1000 - 70 - 200);
  EXPECT_EQ(loaded.nation(2).nuclearForce(kMinutemanSilos), 0);
  EXPECT_EQ(loaded.nation(2).nuclearForce(kMxSilos), 0);
  EXPECT_EQ(loaded.nation(3).nuclearForce(kSubmarines), 1);

  struct RegionAfter {
    int region;
    double men, womenAndKids, development;
  };
  const RegionAfter regions[] = {
      {1, 29000, 59000, 8},   // 5 hits of the retaliation each
      {2, 29000, 59000, 8},
      {3, 29000, 59000, 8},
      {4, 29000, 59000, 8},
      {5, 29000, 56000, 8},   // 4 hits of the attack
      {6, 30000, 58000, 10},  // 4 hits, development spared
      {7, 30000, 60000, 10},  // not dropped on
  };
  for (const RegionAfter& e : regions) {
    SCOPED_TRACE(e.region);
    const RegionRecord& region = loaded.region(e.region);
    EXPECT_EQ(region.men(), e.men);
    EXPECT_EQ(region.womenAndKids(), e.womenAndKids);
    for (int k = 1; k <= kCommodities; ++k) EXPECT_EQ(region.development(k), e.development);
  }
  EXPECT_EQ(loaded.world.falloutCover(), 1);
  EXPECT_EQ(loaded.world.radiationLevel(), 2);
  EXPECT_EQ(loaded.world.worldPopulation(), 7400000 - 5000 - 2000 - 4 * 2000 - 2000);

  EXPECT_EQ(testing::newsLines(loaded),
            (std::vector<std::string>{std::string(kYearHeading), "JAN", "**** NationA launched a nuclear attack.",
                                      "Target nations:", "   NationB"}));
  std::vector<MessageRecord> messages = readMessages(loaded);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].recipient(), 2);
  EXPECT_EQ(messages[0].sender(), kNoSender);
  EXPECT_EQ(messages[0].text(), "\a\a\aNationA nuked you!");
}

}  // namespace
}  // namespace realm
