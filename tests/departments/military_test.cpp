/*
 * Runs each military command against a scripted game and checks what it prints, what it reads and
 * what it changes. A test builds a fresh game, adjusts its records, queues the keystrokes and
 * random draws, calls the command, and then compares the terminal output and the nation, region
 * and news records. Keys and draws have to be queued before the call and in the order the command
 * consumes them, since one queue serves all its prompts. Several tests loop over a table of cases
 * and build a new game per row, so no row sees the changes of another. The last test replays whole
 * exchanges with their colour marks, where the earlier ones mostly look at plain text and numbers.
 */
#include "departments/forces/military.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/number_format.hpp"
#include "marked_lines.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using Lines = std::vector<std::string>;

// The fixture's player is NationA (regions 1-4) with 10,000 troops, 100
// tanks, 50 planes, 20 ships, 1000 of every commodity and $10,000,000.

void setMaterials(NationRecord& nation, double metals, double nonmetals, double industry,
                  double technology) {
  // Agriculture and Energy are not set here because building weapons does not use them; they keep
  // the fixture's 1000.
  nation.setDomesticStockpile(kMetals, metals);
  nation.setDomesticStockpile(kNonmetals, nonmetals);
  nation.setDomesticStockpile(kIndustry, industry);
  nation.setDomesticStockpile(kTechnology, technology);
}

// ---- the menu ----

TEST(MilitaryMenu, ListsItsChoicesShowsItsHelpAndRunsItsCommands) {
  testing::TestGame t;
  // Four single keys with no Return: the list, the help, the view of the forces, and quit. Each of
  // the first three comes back to the menu prompt.
  t.terminal.type("?hvq");
  runMilitaryDepartment(t.game);
  Lines lines = t.terminal.lines();
  const Lines choices = {"    [A]ttack enemy region",  "    [B]uild weapons",
                         "    [D]estroy weapons",      "    [E]mbargo levels",
                         "    [H]elp",                 "    attack embargoing [N]avies",
                         "    [Q]uit to main menu",    "    air[S]trike enemy region",
                         "    change [T]roop size",    "    [V]iew military"};
  // Stops the test here if the output is too short, because the index and the iterator range below
  // would otherwise run past the end.
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[1], "Military command [A,B,D,E,H,N,Q,S,T,V,?] ?");
  EXPECT_EQ(Lines(lines.begin() + 2, lines.begin() + 12), choices);
  // Just the ten choices are sent as list lines; the prompts and the lines of the view are not
  // counted.
  EXPECT_EQ(t.terminal.listLines, 10);
  EXPECT_EQ(t.terminal.filesShown, Lines{"HELPM"});
  EXPECT_THAT(lines, Contains("Total strength:  15,000"));
  // The screen is cleared once for the whole visit, although the prompt is shown four times.
  EXPECT_EQ(t.terminal.clears, 1);
}

// ---- B, buildWeapons ----

TEST(BuildWeapons, OneRoundBuildsFromTheStockpileAndTheTreasury) {
  testing::TestGame t;
  t.terminal.type("t5\rn");
  buildWeapons(t.game);
  EXPECT_EQ(t.terminal.lines(),
            (Lines{"You have $10,000,000.",
                   "Your national stockpile contains [1000 Agr]  [1000 Ene]  [1000 Met]  [1000 Non]  "
                   "[1000 Ind]  [1000 Tec] ",
                   "Build what [T,P,Q,S,?] T", "How many tanks do you wish to build? 5",
                   "Build more weapons? No", ""}));
  const NationRecord& player = t.state.player();
  // Five tanks at 3 Metals, 2 Nonmetals, 4 Industry and 4 Technology take 15, 10, 20 and 20 from
  // stocks of 1000, and 5 x $1,000,000 from the treasury. Agriculture and Energy stay whole.
  EXPECT_EQ(player.force(kTanks), 105);
  EXPECT_EQ(player.domesticStockpile(kMetals), 985);
  EXPECT_EQ(player.domesticStockpile(kNonmetals), 990);
  EXPECT_EQ(player.domesticStockpile(kIndustry), 980);
  EXPECT_EQ(player.domesticStockpile(kTechnology), 980);
  EXPECT_EQ(player.domesticStockpile(kAgriculture), 1000);
  EXPECT_EQ(player.domesticStockpile(kEnergy), 1000);
  EXPECT_EQ(player.treasury(), 5000000);
}

// One row sets the four stocks that ships consume and gives the largest number the command may
// then accept.
struct BuildLimitCase {
  const char* what;
  double metals, nonmetals, industry, technology;
  int most;  // ships that can be built (10, 8, 11, 6 each)
};

// In each row one stock is the bottleneck, and the result is that stock divided by its unit cost,
// rounded down. The stocks left at 1000 would allow at least 90 ships (1000 / 11), so they never
// decide. A stock below the unit cost, or below zero, gives 0 and not a negative limit.
const BuildLimitCase kBuildLimits[] = {
    {"metals", 55, 1000, 1000, 1000, 5},       // 55 / 10
    {"nonmetals", 1000, 80, 1000, 1000, 10},   // 80 / 8
    {"industry", 1000, 1000, 32, 1000, 2},     // 32 / 11
    {"technology", 1000, 1000, 1000, 17, 2},   // 17 / 6
    {"metals short", 9, 1000, 1000, 1000, 0},  // one stock below the unit cost
    {"technology short", 1000, 1000, 1000, 5, 0},
    {"stock in debt", 1000, -10, 1000, 1000, 0},
};

TEST(BuildWeapons, TheScarcestOfTheFourCommoditiesLimitsTheNumberAndMoneyDoesNot) {
  for (const BuildLimitCase& c : kBuildLimits) {
    SCOPED_TRACE(c.what);
    testing::TestGame t;
    NationRecord& player = t.state.player();
    setMaterials(player, c.metals, c.nonmetals, c.industry, c.technology);
    // With an empty treasury, any ship built shows that money plays no part in the limit.
    player.setTreasury(0);
    t.terminal.type("s");
    // When nothing can be built the command prints a refusal and asks for no number, so a queued
    // number would be left over or read by the wrong prompt.
    if (c.most > 0) {
      // One above the limit comes first to bring up the range message, then the limit itself,
      // which has to be accepted. For 55 Metals these are 6 and 5.
      t.terminal.typeLine(std::to_string(c.most + 1));
      t.terminal.typeLine(std::to_string(c.most));
    }
    // The question about building more follows the refusal as well as a completed build, so both
    // kinds of row need this answer.
    t.terminal.type("n");
    buildWeapons(t.game);
    if (c.most > 0) {
      EXPECT_THAT(t.terminal.text,
                  HasSubstr("Numbers from 0 to " + std::to_string(c.most) + " only (Q aborts):  "));
    } else {
      EXPECT_THAT(t.terminal.lines(), Contains("Not enough commodities available to build ships."));
    }
    // For 55 Metals: 20 + 5 ships, 55 - 50 = 5 Metals left, 1000 - 30 = 970 Technology, and a
    // treasury of -10,000,000.
    EXPECT_EQ(player.force(kShips), 20 + c.most);
    EXPECT_EQ(player.domesticStockpile(kMetals), c.metals - 10 * c.most);
    EXPECT_EQ(player.domesticStockpile(kTechnology), c.technology - 6 * c.most);
    // With no ships built the product is -0.0, which compares equal to the untouched treasury of
    // 0.
    EXPECT_EQ(player.treasury(), -2000000.0 * c.most);
    // An empty key queue shows that the command asked as many questions as expected and did not
    // stop early.
    EXPECT_EQ(t.terminal.keysLeft(), 0u);
  }
}

// Each kind of weapon is bought from a treasury of 0, so the final balance is just units times
// price, below zero. The unit counts are small enough for the stocks of 1000 to cover them.
TEST(BuildWeapons, IntendedMoneyNeverLimitsBuildingSoTheTreasuryGoesIntoDebt) {
  struct Case {
    const char* key;
    int kind, units;
    double treasuryAfter;
  };
  const Case cases[] = {
      {"t", kTanks, 4, -4000000},   // $1,000,000 a tank
      {"p", kPlanes, 7, -7000000},  // $1,000,000 a plane
      {"s", kShips, 3, -6000000},   // $2,000,000 a ship
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    testing::TestGame t;
    t.state.player().setTreasury(0);
    t.terminal.type(c.key);
    t.terminal.typeLine(std::to_string(c.units));
    // The y starts a second pass, which prints the treasury line again, and the q then leaves at
    // the weapon prompt without buying.
    t.terminal.type("yq");
    buildWeapons(t.game);
    EXPECT_EQ(t.state.player().treasury(), c.treasuryAfter);
    // The second pass shows the debt.
    EXPECT_THAT(t.terminal.lines(),
                Contains("You are $" + formatNumber(-c.treasuryAfter, 0) + " in debt."));
  }
}

// The boundary is checked from both sides: a debt of 20,000,001 is refused and one of 20,000,000
// is not. No keys are queued for the first game because the refusal comes before any question.
TEST(BuildWeapons, TheDebtLimitIsTestedOnceOnEntry) {
  testing::TestGame t;
  t.state.player().setTreasury(-20000001);
  buildWeapons(t.game);
  EXPECT_EQ(t.terminal.lines(),
            (Lines{"You have a debt in excess of $20,000,000. You cannot buy anymore.", ""}));

  // Exactly at the limit building goes on, and later passes are not refused
  // even though the debt grows beyond it.
  testing::TestGame u;
  u.state.player().setTreasury(-20000000);
  // Two passes of one ship each take the treasury from -20,000,000 to -22,000,000 and then to
  // -24,000,000. The second pass starts beyond the limit and still builds.
  u.terminal.type("s1\rys1\rn");
  buildWeapons(u.game);
  EXPECT_EQ(u.state.player().force(kShips), 22);
  EXPECT_EQ(u.state.player().treasury(), -24000000);
}

TEST(BuildWeapons, QuestionMarkShowsTheCostTableAndAsksAgain) {
  testing::TestGame t;
  t.terminal.type("?q");
  buildWeapons(t.game);
  Lines lines = t.terminal.lines();
  // The first two lines, treasury and stockpile, are skipped. After the table only the prompt
  // returns, so those two lines are not printed a second time.
  EXPECT_EQ(Lines(lines.begin() + 2, lines.end()),
            (Lines{"Build what [T,P,Q,S,?] ?", "                     [cost/weapon]",
                   "  Weapon   Owned   MET   NON   IND   TEC   Money (millions of $)",
                   "  ======   =====   ===   ===   ===   ===   =====",
                   " [T]anks     100     3     2     4     4       1",
                   "[P]lanes      50     3     3     6     7       1",
                   " [S]hips      20    10     8    11     6       2", "or [Q]uit",
                   "Build what [T,P,Q,S,?] Q", ""}));
}

TEST(BuildWeapons, QAtTheNumberEndsTheCommandAndKeepsEarlierPasses) {
  testing::TestGame t;
  // The first pass builds two planes and answers yes; the second picks planes again and gets q
  // where a number is expected. That prompt reads a whole line, so q needs a Return there, unlike
  // at the weapon prompt.
  t.terminal.type("p2\ryp");
  t.terminal.typeLine("q");
  buildWeapons(t.game);
  EXPECT_EQ(t.state.player().force(kPlanes), 52);
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
  // Leaving at the number skips the question about another pass; it is not treated as a zero
  // followed by No.
  EXPECT_THAT(t.terminal.lines(), Not(Contains("Build more weapons? No")));
}

// ---- D, destroyWeapons ----

TEST(DestroyWeapons, ScrappingThreeShipsReturnsTheExactHalves) {
  testing::TestGame t;
  // A 0 moves on to the next kind of weapon without asking for confirmation, so only the three
  // ships need the final y.
  t.terminal.type("0\r0\r3\ry");
  destroyWeapons(t.game);
  EXPECT_EQ(t.terminal.lines(),
            (Lines{"NationA has 100 tanks", "Destroy how many? 0", "NationA has 50 planes",
                   "Destroy how many? 0", "NationA has 20 ships", "Destroy how many? 3",
                   "Salvage value:", "MET: 15 NON:12 IND:17 TEC:9", "Destroy the ships?Yes", ""}));
  const NationRecord& player = t.state.player();
  // Scrapping returns half the building cost: three ships cost 30, 24, 33 and 18, so 15, 12, 16.5
  // and 9 come back.
  EXPECT_EQ(player.force(kShips), 17);
  EXPECT_EQ(player.domesticStockpile(kMetals), 1015);
  EXPECT_EQ(player.domesticStockpile(kNonmetals), 1012);
  // The stock gains the exact 16.5, while the salvage line shows it rounded to 17. Rounding
  // belongs to the display and must not reach the stockpile.
  EXPECT_EQ(player.domesticStockpile(kIndustry), 1016.5);
  EXPECT_EQ(player.domesticStockpile(kTechnology), 1009);
  // Only commodities are salvaged; none of the money comes back.
  EXPECT_EQ(player.treasury(), 10000000);
}

TEST(DestroyWeapons, NoKeepsTheWeaponsAndQKeepsWhatWasAlreadyScrapped) {
  testing::TestGame t;
  t.terminal.type("10\rn");  // tanks: declined
  t.terminal.type("4\ry");   // planes: scrapped
  t.terminal.typeLine("q");  // ships: the command ends
  destroyWeapons(t.game);
  const NationRecord& player = t.state.player();
  // Declining at the confirmation skips just that kind. The command still goes on to the planes,
  // and the later q does not undo them.
  EXPECT_EQ(player.force(kTanks), 100);
  EXPECT_EQ(player.force(kPlanes), 46);
  EXPECT_EQ(player.force(kShips), 20);
  EXPECT_EQ(player.domesticStockpile(kTechnology), 1014);  // 4 x 7 / 2
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
}

// ---- E, setEmbargo ----

struct EmbargoCase {
  // One row holds the ships already embargoing NationB, the new level typed in, and the news
  // expected from the change.
  const char* what;
  double current, answer;
  const char* news;  // the news line written, or nullptr
};

// News depends on crossing zero: 0 to 5 starts an embargo and 5 to 0 lifts it. Moving between two
// levels above zero, or staying at the same level, writes nothing.
const EmbargoCase kEmbargoes[] = {
    {"start", 0, 5, "NationA embargoed NationB"},
    {"same level", 5, 5, nullptr},
    {"raised", 5, 8, nullptr},
    {"lifted", 5, 0, "NationA lifted its embargo on NationB"},
    {"none kept none", 0, 0, nullptr},
};

TEST(SetEmbargo, ShipsLeaveTheNavyAndOnlyStartAndLiftMakeNews) {
  for (const EmbargoCase& c : kEmbargoes) {
    SCOPED_TRACE(c.what);
    testing::TestGame t;
    NationRecord& player = t.state.player();
    // This sets the embargo record alone and takes no ships from the navy, so the fleet stays at
    // 20 and the nation has 20 plus the current embargo ships in total.
    player.setEmbargoShips(2, c.current);
    t.terminal.typeLine("2");
    t.terminal.typeLine(formatNumber(c.answer, 0));
    setEmbargo(t.game);
    EXPECT_EQ(player.embargoShips(2), c.answer);
    // Ships move between navy and embargo and their sum is kept. Raising 5 to 8 leaves 20 + 5 - 8
    // = 17 in the navy; lifting 5 brings it to 25.
    EXPECT_EQ(player.force(kShips), 20 + c.current - c.answer);
    Lines news = testing::newsLines(t.state);
    // The news already holds two lines before the command runs, so a new one is the third, at
    // index 2. The assertion also protects that index.
    ASSERT_EQ(news.size(), c.news ? 3u : 2u);
    if (c.news) {
      EXPECT_EQ(news[2], c.news);
    }
  }
}

TEST(SetEmbargo, ShowsTheNavyAndTheEmbargoBeforeAsking) {
  testing::TestGame t;
  t.state.player().setEmbargoShips(2, 4);
  // The nation may be given by its name as well as by its number, which the other embargo tests
  // use.
  t.terminal.typeLine("NationB");
  // The upper limit is the navy plus the ships already on this embargo, 20 + 4 = 24. So 25 is
  // asked again, and 24 is accepted and empties the navy.
  t.terminal.typeLine("25");
  t.terminal.typeLine("24");
  setEmbargo(t.game);
  EXPECT_EQ(t.terminal.lines(),
            (Lines{"Change embargo on what nation? [? for list, Q aborts] NationB",
                   "You have 20 ships available in your navy.", "You have 4 ships embargoing NationB",
                   "How many ships do you want to embargo NationB with? 25",
                   "Numbers from 0 to 24 only (Q aborts):  24",
                   ""}));
  EXPECT_EQ(t.state.player().force(kShips), 0);
}

TEST(SetEmbargo, QLeavesEverythingAsItWas) {
  testing::TestGame t;
  t.state.player().setEmbargoShips(2, 4);
  t.terminal.typeLine("2");
  t.terminal.typeLine("q");
  setEmbargo(t.game);
  EXPECT_EQ(t.state.player().embargoShips(2), 4);
  EXPECT_EQ(t.state.player().force(kShips), 20);
  // The two lines present from the start are still the only news.
  EXPECT_EQ(testing::newsLines(t.state).size(), 2u);
}

// ---- S, airStrike ----

// NationA at war with NationB, which owns regions 5-8.
struct AirStrikeGame : testing::TestGame {
  // Setting the relation on the player's side is enough for airStrike to accept NationB's regions
  // as targets.
  AirStrikeGame() { state.player().setRelation(2, 'W'); }
};

TEST(AirStrike, OnePlaneIsAlwaysLostAndTheLineEndsOnTheSameLine) {
  AirStrikeGame t;
  // The loss is the draw times the planes sent, rounded down, plus one: whole(0.5 x 1) + 1 = 1.
  // The added one means that a single plane cannot come back.
  t.random.push(0.5);
  t.terminal.type("5\r1\rp");
  airStrike(t.game);
  EXPECT_EQ(t.terminal.lines(),
            (Lines{"Bomb what region? [? for list, Q aborts] 5", "Use how many planes, up to 50? 1",
                   "[P]opulation centers or [F]actories? P", "Encountering enemy air defenses...",
                   "You lost 1 plane(s) in the raid...No planes left to bomb with.", ""}));
  EXPECT_EQ(t.state.player().force(kPlanes), 49);
  EXPECT_EQ(t.state.region(5).men(), 30000);
  // One draw was queued and one used: with no planes left, the strike on the people makes no draw
  // of its own.
  EXPECT_EQ(t.random.left(), 0u);
}

// One row gives both air forces, the planes sent, the draw between 0 and 1 that sets the losses,
// and the planes lost.
struct PlaneLossCase {
  const char* what;
  double ownPlanes, targetPlanes, used, draw, lost;
};

// Two separate conditions each halve the loss: a target with fewer planes than the attacker, and a
// target with fewer than three. Halves are rounded down before the one is added, so whole(1.98) /
// 2 gives 0 and the loss is 1. With both, 9 / 4 gives 2 and the loss is 3.
const PlaneLossCase kPlaneLosses[] = {
    // equal air forces: whole(0.5 x 20) + 1
    {"no halving", 50, 50, 20, 0.5, 11},
    // the target has fewer planes: 10 / 2 + 1
    {"fewer planes", 50, 40, 20, 0.5, 6},
    // the target has fewer than 3 planes, not fewer than ours: whole(1.98) / 2 + 1
    {"fewer than three", 2, 2, 2, 0.99, 1},
    // both halvings with 10 planes: whole(whole(9.9) / 4) + 1
    {"both, highest draw", 50, 2, 10, 0.99, 3},
    {"both, lowest draw", 50, 2, 10, 0, 1},
};

TEST(AirStrike, PlaneLossesAreHalvedForAWeakerAndForANearlyDefencelessTarget) {
  for (const PlaneLossCase& c : kPlaneLosses) {
    SCOPED_TRACE(c.what);
    AirStrikeGame t;
    t.state.player().setForce(kPlanes, c.ownPlanes);
    t.state.nation(2).setForce(kPlanes, c.targetPlanes);
    // Development bounds the cut, so one point fixes the reported number at 1 however many planes
    // are left in the row.
    t.state.region(5).setDevelopment(kAgriculture, 1);  // every strike cuts this one point
    // The order matters: airStrike draws the losses first, then the sector, then the points.
    t.random.push(c.draw);
    t.random.push(0);  // Agriculture
    t.random.push(0);  // one point
    t.terminal.type("5\r");
    t.terminal.typeLine(formatNumber(c.used, 0));
    t.terminal.type("f");
    airStrike(t.game);
    EXPECT_EQ(t.state.player().force(kPlanes), c.ownPlanes - c.lost);
    EXPECT_THAT(t.terminal.lines(),
                Contains("You lost " + formatNumber(c.lost, 0) +
                         " plane(s) in the raid...but reduced production of Agriculture by 1 units!"));
    EXPECT_EQ(t.state.region(5).development(kAgriculture), 0);
    // The defender's air force affects the raid but loses nothing in it.
    EXPECT_EQ(t.state.nation(2).force(kPlanes), c.targetPlanes);
  }
}

struct FactoryCase {
  const char* what;
  // Planes remaining after the losses; the test sends one more than this.
  double planesLeft;
  int commodityDraw, pointsDraw;  // below(6), below(10)
  double development, cut;
};

// The cut is the smallest of three bounds. The draw allows its value plus 2, so 9 gives 11 and 2
// gives 4. Few planes allow less: nine cut 4 and two cut 1, even with a draw of 9. The last bound
// is the sector's development, so a sector at 5 loses 5 and does not go below zero.
const FactoryCase kFactories[] = {
    {"two planes left cut one point", 2, 2, 9, 10, 1},
    {"nine planes left", 9, 2, 9, 10, 4},
    {"thirty planes left", 30, 2, 9, 20, 11},
    {"many planes, the draw caps", 90, 2, 9, 20, 11},
    {"a low draw", 90, 2, 2, 20, 4},
    {"bounded by development", 30, 2, 9, 5, 5},
    {"technology", 30, 5, 0, 20, 2},
};

TEST(AirStrike, AFactoryStrikeCutsOneSectorBoundedByTheDrawThePlanesAndTheDevelopment) {
  for (const FactoryCase& c : kFactories) {
    SCOPED_TRACE(c.what);
    AirStrikeGame t;
    // Equal air forces of 200 keep both halvings out of play and leave enough planes for the
    // largest row.
    t.state.player().setForce(kPlanes, 200);
    t.state.nation(2).setForce(kPlanes, 200);
    // The draw counts from 0 and the commodities from 1, so a draw of 5 means commodity 6,
    // Technology.
    int commodity = c.commodityDraw + 1;
    t.state.region(6).setDevelopment(commodity, c.development);
    // whole(0) + 1 is one plane, whatever number is sent, which is why planesLeft + 1 planes are
    // sent below.
    t.random.push(0);  // one plane lost
    t.random.push(c.commodityDraw);
    t.random.push(c.pointsDraw);
    t.terminal.type("6\r");
    t.terminal.typeLine(formatNumber(c.planesLeft + 1, 0));
    t.terminal.type("f");
    airStrike(t.game);
    EXPECT_EQ(t.state.region(6).development(commodity), c.development - c.cut);
    EXPECT_THAT(t.terminal.text,
                HasSubstr("but reduced production of " +
                          std::string(kCommodityNames[static_cast<std::size_t>(commodity)]) + " by " +
                          formatNumber(c.cut, 0) + " units!"));
  }
}

// One row gives the people of the region, the planes left after the loss, the drawn number and the
// expected dead and survivors.
struct PopulationCase {
  const char* what;
  double men, women, planesLeft;
  int drawn;  // the whole number drawn from 0..people-1
  double killed, menAfter, womenAfter;
};

// The dead are the drawn number times planes / 100. For the first row, 60001 x 0.5 gives 30000:
// 10000 men and 20000 women and children. With 1000 dead the shares round to 333 and 667. With one
// dead they round to 0 and 1, so only the second group shrinks.
const PopulationCase kPopulations[] = {
    // 50 planes kill half the drawn number, two thirds of them women and children
    {"half", 30000, 60000, 50, 60001, 30000, 20000, 40000},
    // more than 100 planes count as 100
    {"capped at 100", 30000, 60000, 150, 1000, 1000, 29667, 59333},
    // each share is rounded on its own
    {"one dead", 30000, 60000, 100, 1, 1, 30000, 59999},
    // nobody to kill: the draw is from an empty range
    {"empty region", 0, 0, 100, 0, 0, 0, 0},
    // Mended: a third of the dead from 100 men leaves none, never fewer
    {"few men", 100, 89900, 100, 89999, 89999, 0, 29901},
};

TEST(AirStrike, APopulationStrikeKillsADrawnShareOfThePeople) {
  for (const PopulationCase& c : kPopulations) {
    SCOPED_TRACE(c.what);
    AirStrikeGame t;
    t.state.player().setForce(kPlanes, 200);
    t.state.nation(2).setForce(kPlanes, 200);
    RegionRecord& region = t.state.region(7);
    region.setMen(c.men);
    region.setWomenAndKids(c.women);
    t.random.push(0);  // one plane lost
    t.random.push(c.drawn);
    t.terminal.type("7\r");
    t.terminal.typeLine(formatNumber(c.planesLeft + 1, 0));
    t.terminal.type("p");
    airStrike(t.game);
    EXPECT_THAT(t.terminal.lines(), Contains("You lost 1 plane(s) in the raid...but killed " +
                                             formatNumber(c.killed, 0) + " people!"));
    EXPECT_EQ(region.men(), c.menAfter);
    EXPECT_EQ(region.womenAndKids(), c.womenAfter);
    // The first call is for the plane losses and the second for the people. The size is asserted
    // first because the next two lines index the second call.
    ASSERT_EQ(t.random.calls.size(), 2u);
    EXPECT_EQ(t.random.calls[1].kind, 'b');
    // The range of the draw is the region's whole population, men and women and children together;
    // for the empty region it is 0.
    EXPECT_EQ(t.random.calls[1].n, static_cast<int>(c.men + c.women));
  }
}

TEST(AirStrike, IntendedRaidLeavesTheWorldPopulationAndTheNewsAlone) {
  AirStrikeGame t;
  t.state.player().setForce(kPlanes, 200);
  double before = t.state.world.worldPopulation();
  t.random.push(0);
  // One of the 51 planes is lost and 50 remain, so 30000 people die. A third of them are men,
  // which leaves 20000 of 30000 in the region.
  t.random.push(60001);
  t.terminal.type("5\r51\rp");
  airStrike(t.game);
  EXPECT_EQ(t.state.region(5).men(), 20000);
  // The deaths are taken from the region alone; the world's population figure is not adjusted by
  // the raid.
  EXPECT_EQ(t.state.world.worldPopulation(), before);
  EXPECT_EQ(testing::newsLines(t.state).size(), 2u);
}

// Nothing random happens and no plane is lost until region, planes and target have all been
// answered. Leaving at any of these questions therefore costs nothing, and answering 0 planes ends
// the command just as q does.
TEST(AirStrike, EndsWithoutDrawsOnEveryWayOut) {
  struct Case {
    const char* what;
    const char* keys;
    bool atWar;
  };
  const Case cases[] = {
      {"no war", "", false},
      {"Q at the region", "q\r", true},
      {"Q at the planes", "5\rq\r", true},
      {"no planes", "5\r0\r", true},
      {"Q at the target", "5\r3\rq", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TestGame t;
    if (c.atWar) t.state.player().setRelation(2, 'W');
    t.terminal.type(c.keys);
    airStrike(t.game);
    EXPECT_TRUE(t.random.calls.empty());
    EXPECT_EQ(t.state.player().force(kPlanes), 50);
    EXPECT_EQ(t.terminal.keysLeft(), 0u);
  }
  // Without a war the command prints its message and returns before the first question, so no keys
  // are queued.
  testing::TestGame t;
  airStrike(t.game);
  EXPECT_EQ(t.terminal.lines(), (Lines{"You are not at war with any other nation.", ""}));
}

// ---- T, changeTroopSize ----

TEST(ChangeTroopSize, DischargingEveryTroopEmptiesTheArmyIntoTheRegion) {
  testing::TestGame t;
  // A negative number moves men from the army to the region: 10,000 - 10,000 = 0 troops and 30,000
  // + 10,000 = 40,000 eligible men.
  t.terminal.type("1\r-10000\r");
  changeTroopSize(t.game);
  EXPECT_EQ(t.terminal.lines(),
            (Lines{"Transfer soldiers to/from what region? [? for list, Q aborts] 1",
                   "Army has 10,000 men in it.", "Region1 has 30,000 eligible men.",
                   "(Positive for draft, negative for discharge)",
                   "How many soldiers do you wish to transfer? -10000", "Army now has 0 men in it.",
                   "Region1 now has 40,000 eligible men left in it.", ""}));
  EXPECT_EQ(t.state.player().troops(), 0);
  EXPECT_EQ(t.state.region(1).men(), 40000);
}

TEST(ChangeTroopSize, DraftsAtMostTheEligibleMenAndOnlyFromOwnRegions) {
  testing::TestGame t;
  t.terminal.type("5\r");       // NationB's region: asked again
  // The allowed range runs from minus the army's size to the region's eligible men, here -10,000
  // to 30,000. So 30001 is asked again and 30000 drafts every eligible man, for 40,000 troops.
  t.terminal.type("2\r30001\r30000\r");
  changeTroopSize(t.game);
  EXPECT_THAT(t.terminal.text, HasSubstr("Numbers from -10,000 to 30,000 only (Q aborts):  "));
  EXPECT_EQ(t.state.player().troops(), 40000);
  EXPECT_EQ(t.state.region(2).men(), 0);
  // The refused choice of region 5 left its men untouched.
  EXPECT_EQ(t.state.region(5).men(), 30000);
}

// ---- V, viewMilitary ----

TEST(ViewMilitary, ShowsTheForcesTheirStrengthAndTheEmbargoesKept) {
  testing::TestGame t;
  t.state.player().setEmbargoShips(3, 7);
  // The total strength stays at 15,000 despite these 1500 ships, so ships on embargo do not count
  // towards it. Their number is printed without a thousands separator, unlike the troops.
  t.state.player().setEmbargoShips(20, 1500);
  viewMilitary(t.game);
  EXPECT_EQ(t.terminal.lines(),
            (Lines{"troops:  10,000", "tanks:  100", "planes:  50", "ships:  20",
                   "Total strength:  15,000", "You have 7 ships embargoing NationC",
                   "You have 1500 ships embargoing NationT", ""}));
}

// ---- whole exchanges with colours and line kinds ----

// Each command's whole exchange as marked lines: a printed line ends in
// "\r{c7}", a list line in "\r"; questions are colour 7, menu prompts 4,
// yes/no answers 3. NationA is at war with NationB.
struct ExchangeCase {
  const char* what;
  // A plain function pointer lets one loop run the menu and the single commands alike, since they
  // share this signature.
  void (*command)(Game&);
  const char* keys;
  std::vector<double> draws;
  double metals;  // the player's stock of Metals
  Lines marked;
};

// The final empty piece in each row shows that the command ended its last line. In the raid on the
// people, draw 0.05 with 11 planes loses whole(0.55) + 1 = 1, and the 10 left kill 30000 x 10 /
// 100 = 3000. With 9 Metals, one below the cost of a ship, the number question does not appear.
const ExchangeCase kExchanges[] = {
    {"the menu list", runMilitaryDepartment, "?q", {}, 1000,
     {"{clear}\r{c7}", "{c4}Military command [A,B,D,E,H,N,Q,S,T,V,?] {c7}?\r{c7}",
      "    [A]ttack enemy region\r", "    [B]uild weapons\r", "    [D]estroy weapons\r",
      "    [E]mbargo levels\r", "    [H]elp\r", "    attack embargoing [N]avies\r",
      "    [Q]uit to main menu\r", "    air[S]trike enemy region\r", "    change [T]roop size\r",
      "    [V]iew military\r", "\r{c7}", "{c4}Military command [A,B,D,E,H,N,Q,S,T,V,?] {c7}Q\r{c7}",
      ""}},
    {"the build table", buildWeapons, "?tq\r", {}, 1000,
     {"You have $10,000,000.\r{c7}",
      "Your national stockpile contains [1000 Agr]  [1000 Ene]  [1000 Met]  [1000 Non]  [1000 Ind]  "
      "[1000 Tec] \r{c7}",
      "{c4}Build what [T,P,Q,S,?] {c7}?\r{c7}", "                     [cost/weapon]\r{c7}",
      "  Weapon   Owned   MET   NON   IND   TEC   Money (millions of $)\r{c7}",
      "  ======   =====   ===   ===   ===   ===   =====\r{c7}",
      " [T]anks     100     3     2     4     4       1\r{c7}",
      "[P]lanes      50     3     3     6     7       1\r{c7}",
      " [S]hips      20    10     8    11     6       2\r{c7}", "or [Q]uit\r{c7}",
      "{c4}Build what [T,P,Q,S,?] {c7}T\r{c7}", "{c7}How many tanks do you wish to build? q\r{c7}", ""}},
    {"not enough to build", buildWeapons, "sn", {}, 9,
     {"You have $10,000,000.\r{c7}",
      "Your national stockpile contains [1000 Agr]  [1000 Ene]  [9 Met]  [1000 Non]  [1000 Ind]  "
      "[1000 Tec] \r{c7}",
      "{c4}Build what [T,P,Q,S,?] {c7}S\r{c7}", "Not enough commodities available to build ships.\r{c7}",
      "{c7}Build more weapons? {c3}No\r{c7}", ""}},
    {"scrapping", destroyWeapons, "0\r0\r3\ry", {}, 1000,
     {"NationA has 100 tanks\r{c7}", "{c7}Destroy how many? 0\r{c7}", "NationA has 50 planes\r{c7}",
      "{c7}Destroy how many? 0\r{c7}", "NationA has 20 ships\r{c7}", "{c7}Destroy how many? 3\r{c7}",
      "Salvage value:\r{c7}", "MET: 15 NON:12 IND:17 TEC:9\r{c7}", "{c7}Destroy the ships?{c3}Yes\r{c7}",
      ""}},
    {"an embargo", setEmbargo, "2\r5\r", {}, 1000,
     {"{c7}Change embargo on what nation? [? for list, Q aborts] 2\r{c7}",
      "You have 20 ships available in your navy.\r{c7}", "You have 0 ships embargoing NationB\r{c7}",
      "{c7}How many ships do you want to embargo NationB with? 5\r{c7}", ""}},
    {"a raid on the people", airStrike, "5\r11\rp", {0.05, 30000}, 1000,
     {"{c7}Bomb what region? [? for list, Q aborts] 5\r{c7}",
      "{c7}Use how many planes, up to 50? 11\r{c7}", "{c4}[P]opulation centers or [F]actories? {c7}P\r{c7}",
      "Encountering enemy air defenses...\r{c7}",
      "You lost 1 plane(s) in the raid...but killed 3000 people!\r{c7}", ""}},
    {"a raid with the last plane", airStrike, "5\r1\rf", {0.5}, 1000,
     {"{c7}Bomb what region? [? for list, Q aborts] 5\r{c7}", "{c7}Use how many planes, up to 50? 1\r{c7}",
      "{c4}[P]opulation centers or [F]actories? {c7}F\r{c7}", "Encountering enemy air defenses...\r{c7}",
      "You lost 1 plane(s) in the raid...No planes left to bomb with.\r{c7}", ""}},
    {"a troop transfer", changeTroopSize, "1\r-10000\r", {}, 1000,
     {"{c7}Transfer soldiers to/from what region? [? for list, Q aborts] 1\r{c7}",
      "Army has 10,000 men in it.\r{c7}", "Region1 has 30,000 eligible men.\r{c7}",
      "(Positive for draft, negative for discharge)\r{c7}",
      "{c7}How many soldiers do you wish to transfer? -10000\r{c7}", "Army now has 0 men in it.\r{c7}",
      "Region1 now has 40,000 eligible men left in it.\r{c7}", ""}},
    {"the view", viewMilitary, "", {}, 1000,
     {"troops:  10,000\r{c7}", "tanks:  100\r{c7}", "planes:  50\r{c7}", "ships:  20\r{c7}",
      "Total strength:  15,000\r{c7}", "You have 7 ships embargoing NationC\r{c7}", ""}},
};

TEST(MilitaryExchanges, EveryTextHasItsColourAndItsKindOfLine) {
  for (const ExchangeCase& c : kExchanges) {
    SCOPED_TRACE(c.what);
    // The war is needed by the two raids; the other commands run in the same game and their texts
    // do not depend on it.
    AirStrikeGame t;
    t.state.player().setDomesticStockpile(kMetals, c.metals);
    // Only the view prints this embargo. The embargo exchange is with nation 2, so it still starts
    // from 0 ships.
    t.state.player().setEmbargoShips(3, 7);
    t.state.player().setForce(kShips, 20);
    for (double draw : c.draws) t.random.push(draw);
    t.terminal.type(c.keys);
    c.command(t.game);
    // Comparing the whole list also catches extra, missing or reordered lines, which a search for
    // single lines would let through.
    EXPECT_EQ(testing::markedLines(t.terminal), c.marked);
    EXPECT_EQ(t.terminal.keysLeft(), 0u);
    EXPECT_EQ(t.random.left(), 0u);
  }
}

}  // namespace
}  // namespace realm
