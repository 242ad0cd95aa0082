/*
 * Runs each nuclear department command alone on a fresh test game and checks what it does to the
 * player's nation and to the screen. A test first sets the nation's record, then queues every key
 * the command will read, then calls the command, which takes its answers from that queue. The
 * first tests compare stocks, treasury, weapons and selected screen lines; the last one compares
 * the complete output, colour changes included. Expected values build on the fresh game's 1000
 * units of each commodity, treasury of 10,000,000, and no weapons or defense.
 */
#include "departments/forces/nuclear_forces.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "departments/forces/nuclear_tables.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

using ::testing::Contains;
using ::testing::Not;

// Sets the four commodities that weapons and defense points cost. Agriculture and energy keep
// their starting amounts.
void setMaterials(NationRecord& nation, double metals, double nonmetals, double industry,
                  double technology) {
  nation.setDomesticStockpile(kMetals, metals);
  nation.setDomesticStockpile(kNonmetals, nonmetals);
  nation.setDomesticStockpile(kIndustry, industry);
  nation.setDomesticStockpile(kTechnology, technology);
}

// ---- upgradeDefense ----

struct DefenseLimitCase {
  // Names the row in a failure message through SCOPED_TRACE.
  const char* what;
  double metals, nonmetals, industry, technology, defense;
  // The highest number the question should accept. At 0 the question answers itself and reads no
  // key, so the test must queue none.
  int most;
};

// In the first five rows one limit lies below the others, and a quotient is rounded down. In the
// metals row 42 / 5 gives 8, while nonmetals would allow 142 and the cap 89. The last two rows
// would go negative, -5 / 5 = -1 and 99 - 120 = -21, and must come out as 0.
const DefenseLimitCase kDefenseLimits[] = {
    // nonmetals limit: 100 / 7
    {"nonmetals", 100, 100, 1000, 1000, 10, 14},
    // metals limit: 42 / 5
    {"metals", 42, 1000, 1000, 1000, 10, 8},
    // industry limit: 55 / 10
    {"industry", 1000, 1000, 55, 1000, 10, 5},
    // technology limit: 79 / 20
    {"technology", 1000, 1000, 1000, 79, 10, 3},
    // the 99 cap: 99 - 95
    {"cap", 1000, 1000, 1000, 1000, 95, 4},
    // a defense of 99 can take no more points
    {"full", 1000, 1000, 1000, 1000, 99, 0},
    // a stock in debt can buy nothing, and the question still has a range
    {"debt", -5, 1000, 1000, 1000, 10, 0},
    // a defense above 99 read from a file can buy nothing
    {"above cap", 1000, 1000, 1000, 1000, 120, 0},
};

TEST(UpgradeDefense, MostPointsIsTheSmallestOfTheFourStocksAndTheCap) {
  for (const DefenseLimitCase& c : kDefenseLimits) {
    SCOPED_TRACE(c.what);
    testing::TestGame t;
    NationRecord& player = t.state.player();
    setMaterials(player, c.metals, c.nonmetals, c.industry, c.technology);
    player.setNuclearDefense(c.defense);
    // 1000 is above every limit in the table, so it is refused and the refusal prints the accepted
    // range. The q then leaves without buying.
    if (c.most > 0) t.terminal.type("1000\rq\r");
    upgradeDefense(t.game);
    // The limit is read from the refusal text, so the test learns it without spending anything.
    if (c.most > 0) {
      EXPECT_THAT(t.terminal.text,
                  ::testing::HasSubstr("Numbers from 0 to " + std::to_string(c.most) + " only"));
    } else {
      // The 0 after the question comes from the command itself, since no key was queued.
      EXPECT_THAT(t.terminal.lines(), Contains("Increase defense how many points? 0"));
    }
    // Nothing may change in any row. A defense of 120 also stays as it is and is not pulled down
    // to 99.
    EXPECT_EQ(player.nuclearDefense(), c.defense);
    EXPECT_EQ(player.domesticStockpile(kMetals), c.metals);
    EXPECT_EQ(t.terminal.keysLeft(), 0u);
  }
}

// Buys 14 points, the most that 100 nonmetals allow at 7 each, so the top of the range is shown to
// be accepted as well.
TEST(UpgradeDefense, PointsCostMoneyAndFourCommodities) {
  testing::TestGame t;
  NationRecord& player = t.state.player();
  setMaterials(player, 100, 100, 1000, 1000);
  player.setNuclearDefense(10);
  t.terminal.type("14\r");
  upgradeDefense(t.game);
  EXPECT_EQ(player.nuclearDefense(), 24);
  // 14 points take 14 * 5 = 70 metals, 14 * 7 = 98 nonmetals, 14 * 10 = 140 industry and 14 * 20 =
  // 280 technology.
  EXPECT_EQ(player.domesticStockpile(kMetals), 30);
  EXPECT_EQ(player.domesticStockpile(kNonmetals), 2);
  EXPECT_EQ(player.domesticStockpile(kIndustry), 860);
  EXPECT_EQ(player.domesticStockpile(kTechnology), 720);
  EXPECT_EQ(player.domesticStockpile(kAgriculture), 1000);
  // At 3,000,000 a point the treasury ends at -32,000,000. Money does not limit the purchase; it
  // only goes into debt.
  EXPECT_EQ(player.treasury(), 10000000 - 42000000);
  std::vector<std::string> lines = t.terminal.lines();
  EXPECT_THAT(lines, Contains("Defense is currently at 10%"));
  EXPECT_THAT(lines, Contains("   20 units of technology"));
}

TEST(UpgradeDefense, ZeroOrQBuysNothing) {
  // Each answer gets its own game, so a purchase made by one could not be hidden by the other.
  for (const char* answer : {"0\r", "q\r"}) {
    testing::TestGame t;
    NationRecord& player = t.state.player();
    t.terminal.type(answer);
    upgradeDefense(t.game);
    EXPECT_EQ(player.nuclearDefense(), 0);
    EXPECT_EQ(player.treasury(), 10000000);
    EXPECT_EQ(player.domesticStockpile(kTechnology), 1000);
  }
}

// ---- buildNuclearForces ----

TEST(BuildNuclearForces, BuildsFromStocksAndTreasury) {
  testing::TestGame t;
  NationRecord& player = t.state.player();
  // The weapon letter acts at once, the number needs Enter, and n declines to build more, which
  // ends the command.
  t.terminal.type("x2\rn");
  buildNuclearForces(t.game);
  EXPECT_EQ(player.nuclearForce(kMxSilos), 2);
  // One MX silo costs 10 metals, 13 nonmetals, 30 industry, 70 technology and 14,000,000; the
  // expected values take off twice that.
  EXPECT_EQ(player.domesticStockpile(kMetals), 1000 - 20);
  EXPECT_EQ(player.domesticStockpile(kNonmetals), 1000 - 26);
  EXPECT_EQ(player.domesticStockpile(kIndustry), 1000 - 60);
  EXPECT_EQ(player.domesticStockpile(kTechnology), 1000 - 140);
  EXPECT_EQ(player.treasury(), 10000000 - 28000000);
  EXPECT_THAT(t.terminal.lines(), Contains("How many MX silos do you wish to build? 2"));
  EXPECT_THAT(t.terminal.lines(), Contains("Build more nuclear weapons? No"));
}

TEST(BuildNuclearForces, TheScarcestCommodityLimitsAndMoneyDoesNot) {
  testing::TestGame t;
  NationRecord& player = t.state.player();
  // Five space platforms would cost 200,000,000, yet an empty treasury must not shrink the range.
  // Of the stocks, industry comes next after technology with 1000 / 85 = 11.
  player.setTreasury(0);
  // Technology 1000 / 170 allows 5 space platforms, the other stocks more.
  t.terminal.type("p9\rq\r");
  buildNuclearForces(t.game);
  EXPECT_THAT(t.terminal.text, ::testing::HasSubstr("Numbers from 0 to 5 only (Q aborts):  "));
  EXPECT_EQ(player.nuclearForce(kSpacePlatforms), 0);
}

TEST(BuildNuclearForces, ShortOfOneCommodityOffersToBuildMore) {
  testing::TestGame t;
  NationRecord& player = t.state.player();
  // One unit short of the 18 that a Minuteman silo needs, while the other stocks stay plentiful.
  // This shows that a single missing commodity is enough to refuse.
  player.setDomesticStockpile(kTechnology, 17);
  // The y after the first refusal leads back to the weapon question, where b is refused too, and n
  // ends the command.
  t.terminal.type("mybn");
  buildNuclearForces(t.game);
  std::vector<std::string> lines = t.terminal.lines();
  EXPECT_THAT(lines, Contains("Not enough commodities and/or money available to build Minuteman silos."));
  EXPECT_THAT(lines, Contains("Build more nuclear weapons? Yes"));
  // Bombers need 50 technology: none either.
  EXPECT_THAT(lines, Contains("Not enough commodities and/or money available to build bombers."));
  EXPECT_EQ(player.nuclearForce(kMinutemanSilos), 0);
  EXPECT_EQ(player.domesticStockpile(kTechnology), 17);
  // When not even one weapon can be built, the number question is left out altogether, unlike in
  // upgradeDefense and scrapNuclearForces, which show it with a 0.
  EXPECT_THAT(lines, Not(Contains(::testing::HasSubstr("do you wish to build"))));
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
}

TEST(BuildNuclearForces, QuestionMarkListsTheCostsAndAsksAgain) {
  testing::TestGame t;
  // Gives the Owned column one number other than 0, so a count printed in the wrong row would
  // show.
  t.state.player().setNuclearForce(kBombers, 3);
  t.terminal.type("?q");
  buildNuclearForces(t.game);
  std::vector<std::string> lines = t.terminal.lines();
  const std::vector<std::string> expected = {
      "                     [cost/weapon]",
      "           Weapon   Owned   MET   NON   IND   TEC   Money (millions of $)",
      "           ======   =====   ===   ===   ===   ===   =====",
      "[M]inuteman silos       0     5     7    20    18       2",
      "       M[X] silos       0    10    13    30    70      14",
      "     [S]ubmarines       0    13    15    50    60      18",
      "        [B]ombers       3     7     5    43    50      13",
      "space [P]latforms       0    50    60    85   170      40",
      "or [Q]uit",
  };
  // The money and stockpile lines come before the table, so the table is located by its heading.
  auto start = std::find(lines.begin(), lines.end(), expected[0]);
  // Must stop the test here if the heading is absent, because the next check reads onward from
  // this position.
  ASSERT_NE(start, lines.end());
  EXPECT_EQ(std::vector<std::string>(start, start + static_cast<long>(expected.size())), expected);
  // The prompt appears once with the ? and once more with the Q, so listing the costs asks the
  // same question again.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Build what [B,M,P,Q,S,X,?] ?"), 1);
  EXPECT_THAT(lines, Contains("Build what [B,M,P,Q,S,X,?] Q"));
}

// A q at the number gives up the whole command and not just this weapon, so the question about
// building more is not reached.
TEST(BuildNuclearForces, QAtTheNumberEndsTheCommand) {
  testing::TestGame t;
  t.terminal.type("sq\r");
  buildNuclearForces(t.game);
  EXPECT_EQ(t.state.player().nuclearForce(kSubmarines), 0);
  EXPECT_THAT(t.terminal.lines(), Not(Contains("Build more nuclear weapons? No")));
}

TEST(BuildNuclearForces, DebtAfterASpacePlatformRefusesTheNextBuild) {
  testing::TestGame t;
  NationRecord& player = t.state.player();
  t.terminal.type("p1\rn");
  buildNuclearForces(t.game);
  // The platform's 40,000,000 turns 10,000,000 into -30,000,000. The build itself was allowed, as
  // the treasury was still positive when it began.
  EXPECT_EQ(player.treasury(), -30000000);
  // Drops the first call's lines, so the comparison below sees the second call alone.
  t.terminal.clearRecord();
  buildNuclearForces(t.game);
  // The refusal comes before the stockpile and the weapon question, so no key is needed. The empty
  // last entry is the line begun by the final line feed.
  EXPECT_EQ(t.terminal.lines(),
            (std::vector<std::string>{"You have a debt in excess of $20,000,000. You cannot buy anymore.", ""}));
}

// ---- scrapNuclearForces ----

TEST(ScrapNuclearForces, ABomberReturnsHalfItsCommodities) {
  testing::TestGame t;
  NationRecord& player = t.state.player();
  player.setNuclearForce(kBombers, 2);
  t.terminal.type("1\ry");  // Minuteman, MX, submarines are 0 and asked nothing
  scrapNuclearForces(t.game);
  EXPECT_EQ(player.nuclearForce(kBombers), 1);
  // A bomber costs 7, 5, 43 and 50 units, so half is 3.5, 2.5, 21.5 and 25. The stocks keep the
  // fractions.
  EXPECT_EQ(player.domesticStockpile(kMetals), 1003.5);
  EXPECT_EQ(player.domesticStockpile(kNonmetals), 1002.5);
  EXPECT_EQ(player.domesticStockpile(kIndustry), 1021.5);
  EXPECT_EQ(player.domesticStockpile(kTechnology), 1025);
  // Scrapping gives back commodities but no money.
  EXPECT_EQ(player.treasury(), 10000000);
  // The salvage line shows whole numbers with halves rounded up, 3.5 as 4 and 2.5 as 3, although
  // the exact amounts are what reach the stocks. Weapons not owned are still listed, with a 0
  // filled in.
  const std::vector<std::string> expected = {
      "NationA has 0 Minuteman silos",
      "Destroy how many? 0",
      "NationA has 0 MX silos",
      "Destroy how many? 0",
      "NationA has 0 submarines",
      "Destroy how many? 0",
      "NationA has 2 bombers",
      "Destroy how many? 1",
      "Salvage value:",
      "MET: 4 NON:3 IND:22 TEC:25",
      "Scrap the bombers? Yes",
      "NationA has 0 space platforms",
      "Destroy how many? 0",
      "",
  };
  EXPECT_EQ(t.terminal.lines(), expected);
}

TEST(ScrapNuclearForces, NoKeepsTheWeaponsAndQEndsTheCommand) {
  testing::TestGame t;
  NationRecord& player = t.state.player();
  player.setNuclearForce(kMinutemanSilos, 4);
  player.setNuclearForce(kMxSilos, 3);
  player.setNuclearForce(kSubmarines, 2);
  // Two Minuteman silos are entered but then declined, one MX silo is scrapped, and q leaves at
  // the submarines.
  t.terminal.type("2\rn" "1\ry" "q\r");
  scrapNuclearForces(t.game);
  EXPECT_EQ(player.nuclearForce(kMinutemanSilos), 4);
  EXPECT_EQ(player.nuclearForce(kMxSilos), 2);
  EXPECT_EQ(player.nuclearForce(kSubmarines), 2);
  // Half of one MX silo's 70 technology is 35. Had the two declined Minuteman silos been salvaged
  // as well, another 18 would be here.
  EXPECT_EQ(player.domesticStockpile(kTechnology), 1035);
  // Bombers come after submarines, so the q must keep them from being offered. The MX silo
  // scrapped before it stays scrapped.
  EXPECT_THAT(t.terminal.lines(), Not(Contains("NationA has 0 bombers")));
}

// ---- setRetaliationLevels and viewNuclearForces ----

TEST(SetRetaliationLevels, EachAnswerTakesEffectAndQKeepsTheRest) {
  testing::TestGame t;
  NationRecord& player = t.state.player();
  player.setRetaliationLevel(kRetaliateHome, 10);
  player.setRetaliationLevel(kRetaliateAllies, 20);
  player.setRetaliationLevel(kRetaliateFriends, 30);
  // 100 is the highest level accepted; 101 is refused and the allies question waits for another
  // answer, which is the q.
  t.terminal.type("100\r101\rq\r");
  setRetaliationLevels(t.game);
  // The home level is stored as soon as it is answered, so the later q does not undo it.
  EXPECT_EQ(player.retaliationLevel(kRetaliateHome), 100);
  EXPECT_EQ(player.retaliationLevel(kRetaliateAllies), 20);
  EXPECT_EQ(player.retaliationLevel(kRetaliateFriends), 30);
  // The q also raises this flag on the game, which outlasts the command until something resets it.
  EXPECT_TRUE(t.game.commandAborted);
  EXPECT_THAT(t.terminal.lines(), Not(Contains(::testing::HasSubstr("on friends:"))));

  t.terminal.clearRecord();
  t.game.commandAborted = false;  // as the menu does after every command
  // Covers the lower end as well: 0 is a real answer that replaces the 100 set above, not a way of
  // keeping the old level.
  t.terminal.type("0\r50\r75\r");
  setRetaliationLevels(t.game);
  EXPECT_EQ(player.retaliationLevel(kRetaliateHome), 0);
  EXPECT_EQ(player.retaliationLevel(kRetaliateAllies), 50);
  EXPECT_EQ(player.retaliationLevel(kRetaliateFriends), 75);
  EXPECT_EQ(t.terminal.lines(),
            (std::vector<std::string>{"Enter new nuclear retaliation levels for nuclear attacks",
                                      "on home country:  0", "on allies:  50", "on friends:  75", ""}));
}

TEST(ViewNuclearForces, ShowsForcesDefenseAndLevels) {
  testing::TestGame t;
  NationRecord& player = t.state.player();
  // Large enough to show that weapon counts are printed without a thousands comma, unlike amounts
  // of money.
  player.setNuclearForce(kMinutemanSilos, 1200);
  player.setNuclearForce(kSubmarines, 3);
  player.setNuclearDefense(45);
  player.setRetaliationLevel(kRetaliateHome, 100);
  player.setRetaliationLevel(kRetaliateAllies, 50);
  viewNuclearForces(t.game);
  EXPECT_EQ(t.terminal.lines(), (std::vector<std::string>{
                                    "Minuteman silos:  1200",
                                    "MX silos:  0",
                                    "submarines:  3",
                                    "bombers:  0",
                                    "space platforms:  0",
                                    "Defense:  45%",
                                    "Retaliation to attack on NationA:  100%",
                                    "Retaliation to attack on ally:  50%",
                                    "Retaliation to attack on friend:  0%",
                                    "",
                                }));
}

// ---- the department menu ----

TEST(NuclearDepartment, MenuListsItsChoicesShowsHelpAndRunsCommands) {
  testing::TestGame t;
  // Each choice takes a single key without Enter, and the menu returns after the list, the help
  // and the view until q ends it.
  t.terminal.type("?hvq");
  runNuclearDepartment(t.game);
  std::vector<std::string> lines = t.terminal.lines();
  // Only the start of the output is compared. It stops at the first line of the view, whose full
  // text has its own test.
  const std::vector<std::string> expected = {
      "",
      "Nuclear option [A,B,D,H,Q,R,U,V,?] ?",
      "    [A]ttack enemy region",
      "    [B]uild forces",
      "    [D]estroy forces",
      "    [H]elp",
      "    [Q]uit to main menu",
      "    [R]etaliation levels",
      "    [U]pgrade defense",
      "    [V]iew forces",
      "",
      "Nuclear option [A,B,D,H,Q,R,U,V,?] H",
      "",
      "Nuclear option [A,B,D,H,Q,R,U,V,?] V",
      "Minuteman silos:  0",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(expected.size())),
            expected);
  // Help is shown as a named file, so its text does not appear among the lines compared above.
  EXPECT_EQ(t.terminal.filesShown, std::vector<std::string>{"HELPN"});
  // The screen is cleared once for the whole visit, although the menu prompt is printed four
  // times.
  EXPECT_EQ(t.terminal.clears, 1);
  // The last entry is the empty line after the final line feed, so the closing prompt is the one
  // before it.
  EXPECT_EQ(lines[lines.size() - 2], "Nuclear option [A,B,D,H,Q,R,U,V,?] Q");
}

}  // namespace
}  // namespace realm

namespace realm {
namespace {

// ---- whole exchanges, colours and line kinds included ----
// In `output`, a line ended by the console shows "\r{c7}\n" (the colour goes
// back to the default before the line feed); a list line shows a bare "\r\n".

struct TranscriptCase {
  const char* what;
  // Changes the fresh game before the command runs. The rows' lambdas capture nothing, which lets
  // them convert to this plain function pointer.
  void (*setUp)(GameState&);
  void (*command)(Game&);
  // The whole input for the command, with \r for Enter. Every key must be used up.
  const char* keys;
  // Everything sent to the terminal, with colour changes and the screen clear written as marks in
  // braces.
  const char* output;
};

// Choice prompts are in {c4}, and {c7} comes before the typed key. Number questions stay in {c7},
// and the answer to a yes or no question is in {c3}. In the upgrade row two points at 3,000,000
// leave $4,000,000, which is printed after the purchase.
const TranscriptCase kTranscripts[] = {
    // the menu: cleared screen, red prompt, the key echoed, the list in list lines
    {"menu", [](GameState&) {}, runNuclearDepartment, "?q",
     "{clear}\r{c7}\n"
     "{c4}Nuclear option [A,B,D,H,Q,R,U,V,?] {c7}?\r{c7}\n"
     "    [A]ttack enemy region\r\n"
     "    [B]uild forces\r\n"
     "    [D]estroy forces\r\n"
     "    [H]elp\r\n"
     "    [Q]uit to main menu\r\n"
     "    [R]etaliation levels\r\n"
     "    [U]pgrade defense\r\n"
     "    [V]iew forces\r\n"
     "\r{c7}\n"
     "{c4}Nuclear option [A,B,D,H,Q,R,U,V,?] {c7}Q\r{c7}\n"},
    // B: money and stockpile, the cost list in console lines, a build, no more
    {"build", [](GameState&) {}, buildNuclearForces, "?m3\rn",
     "You have $10,000,000.\r{c7}\n"
     "Your national stockpile contains [1000 Agr]  [1000 Ene]  [1000 Met]  [1000 Non]  [1000 Ind]  [1000 Tec] \r{c7}\n"
     "{c4}Build what [B,M,P,Q,S,X,?] {c7}?\r{c7}\n"
     "                     [cost/weapon]\r{c7}\n"
     "           Weapon   Owned   MET   NON   IND   TEC   Money (millions of $)\r{c7}\n"
     "           ======   =====   ===   ===   ===   ===   =====\r{c7}\n"
     "[M]inuteman silos       0     5     7    20    18       2\r{c7}\n"
     "       M[X] silos       0    10    13    30    70      14\r{c7}\n"
     "     [S]ubmarines       0    13    15    50    60      18\r{c7}\n"
     "        [B]ombers       0     7     5    43    50      13\r{c7}\n"
     "space [P]latforms       0    50    60    85   170      40\r{c7}\n"
     "or [Q]uit\r{c7}\n"
     "{c4}Build what [B,M,P,Q,S,X,?] {c7}M\r{c7}\n"
     "{c7}How many Minuteman silos do you wish to build? 3\r{c7}\n"
     "{c7}Build more nuclear weapons? {c3}No\r{c7}\n"},
    // B short of technology
    {"build short", [](GameState& s) { s.player().setDomesticStockpile(kTechnology, 17); }, buildNuclearForces, "bn",
     "You have $10,000,000.\r{c7}\n"
     "Your national stockpile contains [1000 Agr]  [1000 Ene]  [1000 Met]  [1000 Non]  [1000 Ind]  [17 Tec] \r{c7}\n"
     "{c4}Build what [B,M,P,Q,S,X,?] {c7}B\r{c7}\n"
     "Not enough commodities and/or money available to build bombers.\r{c7}\n"
     "{c7}Build more nuclear weapons? {c3}No\r{c7}\n"},
    // D: one bomber of two scrapped
    {"scrap", [](GameState& s) { s.player().setNuclearForce(kBombers, 2); }, scrapNuclearForces, "1\ry",
     "NationA has 0 Minuteman silos\r{c7}\n"
     "{c7}Destroy how many? 0\r{c7}\n"
     "NationA has 0 MX silos\r{c7}\n"
     "{c7}Destroy how many? 0\r{c7}\n"
     "NationA has 0 submarines\r{c7}\n"
     "{c7}Destroy how many? 0\r{c7}\n"
     "NationA has 2 bombers\r{c7}\n"
     "{c7}Destroy how many? 1\r{c7}\n"
     "Salvage value:\r{c7}\n"
     "MET: 4 NON:3 IND:22 TEC:25\r{c7}\n"
     "{c7}Scrap the bombers? {c3}Yes\r{c7}\n"
     "NationA has 0 space platforms\r{c7}\n"
     "{c7}Destroy how many? 0\r{c7}\n"},
    // U: two points
    {"upgrade", [](GameState&) {}, upgradeDefense, "2\r",
     "Defense is currently at 0%\r{c7}\n"
     "Each point costs:\r{c7}\n"
     "   $3,000,000\r{c7}\n"
     "   5 units of metals\r{c7}\n"
     "   7 units of nonmetals\r{c7}\n"
     "   10 units of industry\r{c7}\n"
     "   20 units of technology\r{c7}\n"
     "You have $10,000,000.\r{c7}\n"
     "Your national stockpile contains [1000 Agr]  [1000 Ene]  [1000 Met]  [1000 Non]  [1000 Ind]  [1000 Tec] \r{c7}\n"
     "{c7}Increase defense how many points? 2\r{c7}\n"
     "You have $4,000,000.\r{c7}\n"},
    // R: three levels
    {"retaliation", [](GameState&) {}, setRetaliationLevels, "10\r20\r30\r",
     "Enter new nuclear retaliation levels for nuclear attacks\r{c7}\n"
     "{c7}on home country:  10\r{c7}\n"
     "{c7}on allies:  20\r{c7}\n"
     "{c7}on friends:  30\r{c7}\n"},
    // V
    {"view", [](GameState&) {}, viewNuclearForces, "",
     "Minuteman silos:  0\r{c7}\n"
     "MX silos:  0\r{c7}\n"
     "submarines:  0\r{c7}\n"
     "bombers:  0\r{c7}\n"
     "space platforms:  0\r{c7}\n"
     "Defense:  0%\r{c7}\n"
     "Retaliation to attack on NationA:  0%\r{c7}\n"
     "Retaliation to attack on ally:  0%\r{c7}\n"
     "Retaliation to attack on friend:  0%\r{c7}\n"},
};

TEST(NuclearTranscripts, EachCommandSendsExactlyThis) {
  for (const TranscriptCase& c : kTranscripts) {
    SCOPED_TRACE(c.what);
    testing::TestGame t;
    // Must come before the command, which reads the stocks and weapons as soon as it starts.
    c.setUp(t.state);
    t.terminal.type(c.keys);
    c.command(t.game);
    // Compares the full text, so a changed space, colour or line ending fails here even where the
    // line checks above would pass.
    EXPECT_EQ(t.terminal.output, c.output);
    EXPECT_EQ(t.terminal.keysLeft(), 0u);
  }
}

}  // namespace
}  // namespace realm
