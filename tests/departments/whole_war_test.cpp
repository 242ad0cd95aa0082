#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "departments/civil/diplomacy.hpp"
#include "departments/forces/military.hpp"
#include "support/fixture.hpp"
#include "world/side_stores.hpp"

namespace realm {
namespace {

using ::testing::Contains;
using Lines = std::vector<std::string>;

// NationA declares war on NationB; NationB's ruler answers with an
// embargo; NationA breaks it, attacks Region5 and takes it. Every draw is 0
// and every continue question is answered yes.
TEST(WholeWar, DeclaredEmbargoedBrokenAndARegionTaken) {
  testing::TestGame t(1);
  NationRecord& a = t.state.nation(1);
  NationRecord& b = t.state.nation(2);
  a.setForce(kTroops, 100000);
  b.setForce(kShips, 8);
  for (int i = 0; i < 32; ++i) t.random.push(0);

  // NationA's ruler declares war.
  t.terminal.type("d2\rwq");
  runDiplomacyDepartment(t.game);
  EXPECT_EQ(a.relation(2), 'W');
  EXPECT_EQ(a.attacksLeft(), 1);

  // NationB's ruler keeps 6 of its 8 ships on embargo against NationA.
  t.state.playerNation = 2;
  t.terminal.type("e1\r6\rq");
  runMilitaryDepartment(t.game);
  EXPECT_EQ(b.embargoShips(1), 6);
  EXPECT_EQ(b.force(kShips), 2);

  // NationA: the embargo blocks the attack until it is broken.
  t.state.playerNation = 1;
  t.terminal.clearRecord();
  t.terminal.type("a");
  t.terminal.type("n2\ryyyyy");                    // five sea battles sink the six ships
  t.terminal.type("a5\r100000\r100\r50\r14\ryy");  // everything goes; on at sea
  t.terminal.type("aq");                           // the month's one attack is used
  runMilitaryDepartment(t.game);

  Lines lines = t.terminal.lines();
  EXPECT_THAT(lines, Contains("NationB is embargoing you with 6 ships."));
  EXPECT_THAT(lines, Contains("Embargo broken!"));
  EXPECT_THAT(lines, Contains("Victory!  NationA now controls Region5."));
  EXPECT_EQ(lines.at(lines.size() - 5), "Military command [A,B,D,E,H,N,Q,S,T,V,?] A");
  EXPECT_EQ(lines.at(lines.size() - 4), "Your army may not attack again this month.");
  EXPECT_EQ(t.random.left(), 0u);
  EXPECT_EQ(t.terminal.keysLeft(), 0u);

  EXPECT_EQ(t.state.region(5).owner(), 1);
  EXPECT_EQ(t.state.region(5).men(), 27000);
  EXPECT_EQ(t.state.region(5).rebelForce(kTroops), 3000);
  EXPECT_EQ(b.embargoShips(1), 0);
  // Six ships lost breaking the embargo, one more at sea before the landing.
  EXPECT_EQ(a.force(kShips), 13);
  EXPECT_EQ(a.attacksLeft(), 0);

  std::vector<MessageRecord> messages = readMessages(t.state);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text(), "NationA broke your embargo.");
  EXPECT_EQ(messages[0].recipient(), 2);

  Lines news = testing::newsLines(t.state);
  EXPECT_EQ(Lines(news.begin() + 2, news.end()),
            (Lines{"* NationA declared war on NationB", "NationB embargoed NationA",
                   "NationA attacked the embargo of NationB", "*** Conflict in Region5",
                   "   NationA defeated NationB and took the region."}));
}

}  // namespace
}  // namespace realm
