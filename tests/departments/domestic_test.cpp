/*
 * Plays the domestic commands with scripted key presses and checks what appears on the screen and
 * what changes in the nations, regions, news and messages. A test builds a fresh game, sets the
 * records that matter, queues the keys, and for battles the random draws, then calls the menu or a
 * command directly. The queue has to be filled before the call, because the command reads its
 * answers while it runs. Where a test also checks that no keys are left, it proves that the
 * command asked for all of them. The earlier tests compare plain lines, the exchanges at the end
 * the same output with colours and line endings.
 */
#include "departments/civil/domestic.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "marked_lines.hpp"
#include "support/fixture.hpp"
#include "world/side_stores.hpp"

namespace realm {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using Lines = std::vector<std::string>;

// The fixture's player is NationA, owning regions 1-4 with 30,000 men and
// 60,000 women and children each, 10,000 troops, 100 tanks, 50 planes and
// 20 ships, $10,000,000, social spending $5 and a tax rate of 20%.

const char* const kMainland =
    "You must have a fleet of at least 10 ships with a 2-1 fleet ratio for a mainland attack";

// A region's label, as every list shows it.
std::string label(int r) {
  // Pads the text to end at column 29, where the heading "Region( #)" ends too. Region 3 gives
  // "Region3( 3)", 11 characters, so 18 spaces go before it; region 10 would have 12 characters
  // and get 17. The subtraction is unsigned, so the text must not be longer than 29.
  std::string text = "Region" + std::to_string(r) + "(" + (r < 10 ? " " : "") + std::to_string(r) + ")";
  return std::string(29 - text.size(), ' ') + text;
}

// ---- the menu ----

TEST(DomesticMenu, ListsItsChoicesAndShowsItsHelp) {
  testing::TestGame t;
  t.terminal.type("?hq");
  runDomesticDepartment(t.game);
  Lines lines = t.terminal.lines();
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[1], "Domestic command [A,C,H,M,Q,R,T,V,?] ?");
  EXPECT_EQ(Lines(lines.begin() + 2, lines.begin() + 10),
            (Lines{"    [A]djust per capita expenditures", "    [C]ede region", "    [H]elp",
                   "    [M]ove people", "    [Q]uit", "    attack [R]ebels", "    [T]ax rate",
                   "    [V]iew domestic status"}));
  EXPECT_EQ(t.terminal.filesShown, Lines{"HELPS"});
}

TEST(DomesticMenu, RunsTheCommandOfEachKeyAndClearsTheAbort) {
  testing::TestGame t;
  // Four commands in one string: t with the answer 30, c with q at its first question, v, and q to
  // leave the menu. The status comes after the aborted cession and must show the new rate, so an
  // abort ends the command but not the menu.
  t.terminal.type("t30\rcq\rvq");
  runDomesticDepartment(t.game);
  EXPECT_EQ(t.state.player().taxRate(), 30);
  EXPECT_THAT(t.terminal.lines(), Contains("Tax rate:  30%"));
  EXPECT_FALSE(t.game.commandAborted);
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
}

// ---- showNationalPopulation ----

TEST(NationalPopulation, CountsThePeopleOfOwnRegionsAndTheTroopsButNoRebels) {
  testing::TestGame t;
  t.state.region(1).setRebelForce(kTroops, 500);
  // Region 2 now counts 30,000 men and 1,234 women and children, the 31,234 in the sum below. Had
  // the 500 rebels been counted, the total would read 311,734.
  t.state.region(2).setWomenAndKids(1234);
  t.state.region(5).setMen(999999);  // NationB's
  showNationalPopulation(t.game);
  // 3 x 90,000 + 31,234 + 10,000 troops
  EXPECT_EQ(t.terminal.lines(), (Lines{"National population is 311,234", ""}));
}

// ---- A and T ----

TEST(SocialSpending, ShowsTheTreasuryAndThePopulationThenAsks) {
  // The 370,000 people expected here are four regions of 90,000 each and the 10,000 troops.
  testing::TestGame t;
  t.terminal.typeLine("12");
  adjustSocialSpending(t.game);
  EXPECT_EQ(t.terminal.lines(),
            (Lines{"You have $10,000,000.", "National population is 370,000",
                   "Current social expenditure is $5 per person per month.", "Enter new rate:  12",
                   ""}));
  EXPECT_EQ(t.state.player().socialSpending(), 12);
}

// A row feeds two commands from a single string of keys: social spending takes its answers first
// and the tax rate reads what is left.
struct RateCase {
  const char* what;
  const char* keys;
  double spendingAfter, taxAfter;
};

// Spending may be 0 to 20 and the tax rate 0 to 100. In the last row 21 and 101 are refused and
// the 0 after each answers the repeated question, which also shows that 0 is a rate like the
// others and does not mean "keep the old one".
const RateCase kRates[] = {
    {"new rates", "20\r100\r", 20, 100},     // the highest of both
    {"Q keeps them", "q\rq\r", 5, 20},       // abort keeps the old values
    {"out of range", "21\r0\r101\r0\r", 0, 0},  // refused, then 0
};

TEST(SocialSpendingAndTaxRate, AreAskedWithinTheirRanges) {
  for (const RateCase& c : kRates) {
    SCOPED_TRACE(c.what);
    testing::TestGame t;
    t.terminal.type(c.keys);
    adjustSocialSpending(t.game);
    // The commands are called without the menu, which otherwise clears an abort between them. This
    // keeps the q of the second row from carrying over into the tax question.
    t.game.commandAborted = false;
    setTaxRate(t.game);
    EXPECT_EQ(t.state.player().socialSpending(), c.spendingAfter);
    EXPECT_EQ(t.state.player().taxRate(), c.taxAfter);
    // The old rate is shown before the question, so it is 20% in every row, whatever is typed
    // afterwards.
    EXPECT_THAT(t.terminal.lines(), Contains(HasSubstr("Current tax rate is 20%")));
    EXPECT_EQ(t.terminal.keysLeft(), 0u);
  }
}

// ---- C, cede ----

TEST(CedeRegion, TheOtherNationOwnsItAtOnceAndIsTold) {
  testing::TestGame t;
  t.terminal.typeLine("2");
  t.terminal.typeLine("NationC");
  cedeRegion(t.game);
  EXPECT_EQ(t.terminal.lines(),
            (Lines{"Cede what region? [? for list, Q aborts] 2",
                   "Release Region2 to what nation? [? for list, Q aborts] NationC", ""}));
  // Nation 3 is NationC. It gains the region that nation 1 loses, so the counts become 3 and 5,
  // while the men stay in the region and change nation with it.
  EXPECT_EQ(t.state.region(2).owner(), 3);
  EXPECT_EQ(countRegions(t.state, 1), 3);
  EXPECT_EQ(countRegions(t.state, 3), 5);
  EXPECT_EQ(t.state.region(2).men(), 30000);
  std::vector<MessageRecord> messages = readMessages(t.state);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text(), "NationA signed Region2 over to you.");
  EXPECT_EQ(messages[0].sender(), 21);
  EXPECT_EQ(messages[0].recipient(), 3);
  // The news has two lines even when nothing has happened, as the next test shows, so the events
  // start at index 2.
  Lines news = testing::newsLines(t.state);
  EXPECT_EQ(Lines(news.begin() + 2, news.end()), Lines{"NationA ceded Region2 to NationC"});

  // The ceded region is no longer the player's to move people from.
  t.terminal.clearRecord();
  // Region 2 is typed as the source although it now belongs to NationC. The command must not get
  // as far as asking how many to migrate, and the q answers the question when it comes again.
  t.terminal.typeLine("2");
  t.terminal.typeLine("q");
  movePeople(t.game);
  EXPECT_EQ(t.state.region(2).men(), 30000);
  EXPECT_THAT(t.terminal.lines(), Not(Contains(HasSubstr("Migrate"))));
}

// The region is already chosen when the abort comes, so nothing may be written before the nation
// is known: no new owner, no message, and no news beyond the two lines that are there anyway.
TEST(CedeRegion, QAtTheNationKeepsTheRegionAndWritesNothing) {
  testing::TestGame t;
  t.terminal.typeLine("2");
  t.terminal.typeLine("q");
  cedeRegion(t.game);
  EXPECT_EQ(t.state.region(2).owner(), 1);
  EXPECT_TRUE(readMessages(t.state).empty());
  EXPECT_EQ(testing::newsLines(t.state).size(), 2u);
}

TEST(Domestic, APlayerWithoutRegionsIsToldByEveryCommandThatNeedsOne) {
  // No keys are queued, so the refusal has to come before any question. The game is built anew for
  // each command because an abort flag left set by one would satisfy the check for the next.
  for (void (*command)(Game&) : {cedeRegion, movePeople, attackRebels}) {
    testing::TestGame t;
    for (int r = 1; r <= 4; ++r) t.state.region(r).setOwner(2);
    command(t.game);
    EXPECT_THAT(t.terminal.lines(), Contains("You own no regions!"));
    EXPECT_TRUE(t.game.commandAborted);
    EXPECT_TRUE(t.random.calls.empty());
  }
}

// ---- M, move people ----

TEST(MovePeople, MovesMenAndWomenAndChildrenSeparately) {
  testing::TestGame t;
  // The answers go in the order of the questions: source, men, women and children, destination.
  // The numbers in brackets are what the source holds; 100 of its 30,000 men leave 29,900 there
  // and make 30,100 in region 2.
  t.terminal.type("1\r100\r200\r2\r");
  movePeople(t.game);
  EXPECT_EQ(t.terminal.lines(),
            (Lines{"Move people from what region? [? for list, Q aborts] 1",
                   "Migrate how many men [30,000]: 100", "Migrate how many women and children [60,000]: 200",
                   "Move people to what region? [? for list, Q aborts] 2", "The long march begins. . .",
                   ""}));
  EXPECT_EQ(t.state.region(1).men(), 29900);
  EXPECT_EQ(t.state.region(1).womenAndKids(), 59800);
  EXPECT_EQ(t.state.region(2).men(), 30100);
  EXPECT_EQ(t.state.region(2).womenAndKids(), 60200);
}

TEST(MovePeople, MovingToTheSameRegionChangesNothingButTheMarchBegins) {
  testing::TestGame t;
  // Source and destination are the same record, so the people taken out must be seen by the step
  // that adds them. If both results were worked out from the first 30,000, the region would end
  // with 29,900 or 30,100 men.
  t.terminal.type("3\r100\r0\r3\r");
  movePeople(t.game);
  EXPECT_EQ(t.state.region(3).men(), 30000);
  EXPECT_EQ(t.state.region(3).womenAndKids(), 60000);
  EXPECT_THAT(t.terminal.lines(), Contains("The long march begins. . ."));
}

// Nothing moves until the fourth answer is given. In the last row both numbers are already known,
// so taking people out before asking for the destination would leave region 1 with 29,900 men and
// 59,800 women and children.
TEST(MovePeople, QAtAnyOfTheFourQuestionsMovesNobody) {
  const char* const cases[] = {
      "q\r",                // the source
      "1\rq\r",             // the men
      "1\r100\rq\r",        // the women and children, after a number of men
      "1\r100\r200\rq\r",   // the destination
  };
  for (const char* keys : cases) {
    SCOPED_TRACE(keys);
    testing::TestGame t;
    t.terminal.type(keys);
    movePeople(t.game);
    for (int r = 1; r <= 2; ++r) {
      EXPECT_EQ(t.state.region(r).men(), 30000);
      EXPECT_EQ(t.state.region(r).womenAndKids(), 60000);
    }
    EXPECT_THAT(t.terminal.lines(), Not(Contains("The long march begins. . .")));
    EXPECT_EQ(t.terminal.keysLeft(), 0u);
  }
}

// ---- R, attack rebels ----

TEST(AttackRebels, ListsTheInsurgenciesAndAsksAgainForARegionWithoutRebels) {
  testing::TestGame t;
  // Different numbers for troops, tanks and ships show that each kind lands in its own column.
  // Regions without rebels are listed too, with zeros, though they cannot be chosen.
  RegionRecord& region = t.state.region(3);
  region.setRebelForce(kTroops, 1200);
  region.setRebelForce(kTanks, 3);
  region.setRebelForce(kShips, 1);
  t.terminal.typeLine("1");  // no rebels: asked again
  t.terminal.typeLine("q");
  attackRebels(t.game);
  std::string none = "        0       0        0       0";
  EXPECT_EQ(t.terminal.lines(),
            (Lines{"Insurgencies in NationA:",
                   "                   Region( #)   Troops   Tanks   Planes   Ships",
                   "                   ==========   ======   =====   ======   =====", label(1) + none,
                   label(2) + none, label(3) + "     1200       3        0       1", label(4) + none,
                   "Attack rebels in what region? [? for list, Q aborts] 1",
                   "Attack rebels in what region? [? for list, Q aborts] q", ""}));
  EXPECT_TRUE(t.random.calls.empty());
}

// The absence of rebels does not end the command by itself: the four own regions are refused one
// after another, and with the q that makes five questions.
TEST(AttackRebels, WithNoRebelsAnywhereEveryChoiceIsAskedAgainUntilQ) {
  testing::TestGame t;
  t.terminal.type("1\r2\r3\r4\rq\r");
  attackRebels(t.game);
  Lines lines = t.terminal.lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            // The typed answer stands at the end of the line, so just the
                            // beginning is compared; rfind with position 0 can match nowhere else.
                            return line.rfind("Attack rebels in what region?", 0) == 0;
                          }),
            5);
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
}

TEST(AttackRebels, AVictoryDisbandsEveryRebelOfTheRegion) {
  testing::TestGame t;
  RegionRecord& region = t.state.region(2);
  region.setRebelForce(kTroops, 120);
  region.setRebelForce(kTanks, 3);
  region.setRebelForce(kPlanes, 1);
  // The rebels were set by hand, so the stored world total is worked out again to give a sound
  // starting figure for the last check. The victory takes 120 off it, the rebel troops; the 3
  // tanks and the plane make no difference.
  recomputeWorldPopulation(t.state);
  double population = t.state.world.worldPopulation();
  // One land round takes 18 draws, a number that the stuck battles further down check exactly.
  for (int i = 0; i < 18; ++i) t.random.push(0);
  t.terminal.typeLine("2");
  attackRebels(t.game);
  Lines lines = t.terminal.lines();
  // The last entry is the empty text after the final line end, so the last message stands at
  // size() - 2.
  EXPECT_EQ(lines.at(lines.size() - 2), "The rebel forces are routed into chaos and disband!");
  // The army lost nothing: no minimum losses against rebels.
  EXPECT_EQ(t.state.player().troops(), 10000);
  EXPECT_EQ(t.state.player().force(kTanks), 100);
  EXPECT_EQ(t.state.player().force(kPlanes), 50);
  for (int k = kTroops; k <= kShips; ++k) EXPECT_EQ(region.rebelForce(k), 0);
  EXPECT_EQ(region.owner(), 1);
  EXPECT_EQ(t.state.world.worldPopulation(), population - 120);
}

TEST(AttackRebels, ADefeatRevoltsTheRegionToAnotherNation) {
  testing::TestGame t;
  t.state.nation(7).setTreasury(1e9);  // the only nation richer than NationA
  RegionRecord& region = t.state.region(2);
  region.setRebelForce(kTroops, 100000);
  for (int i = 0; i < 18; ++i) t.random.push(0);
  t.terminal.typeLine("2");
  // The question takes a single key without Enter, unlike the region above. Stopping while the
  // rebels are so much stronger counts as a defeat; in the stuck battle of 4 troops against half a
  // troop the same answer brings a truce.
  t.terminal.type("n");
  attackRebels(t.game);
  Lines lines = t.terminal.lines();
  EXPECT_EQ(Lines(lines.end() - 4, lines.end()),
            (Lines{"Continue the attack? No",
                   "The rebel forces crush the national army and win freedom for their region.",
                   "Region2 allies itself with NationG.", ""}));
  EXPECT_EQ(region.owner(), 7);
  EXPECT_EQ(region.rebelForce(kTroops), 0);
  // The round costs the rebels one troop. The other 99,999 join the 10,000 that NationG already
  // had, which is why none remain as rebels in the region.
  EXPECT_EQ(t.state.nation(7).troops(), 10000 + 99999);
  Lines news = testing::newsLines(t.state);
  EXPECT_EQ(Lines(news.begin() + 2, news.end()),
            (Lines{"Region2 revolted from NationA", "and joined NationG"}));
}

// The four news lines are the two that are there without events and the two about the revolt.
// Nobody is sent a message, whereas a ceded region does bring one to its new owner.
TEST(AttackRebels, IntendedLostBattleRevoltsTheRegionWithoutTheMonthlyTurnsMessages) {
  testing::TestGame t;
  t.state.nation(7).setTreasury(1e9);
  t.state.region(2).setRebelForce(kTroops, 100000);
  for (int i = 0; i < 18; ++i) t.random.push(0);
  t.terminal.typeLine("2");
  t.terminal.type("n");
  attackRebels(t.game);
  EXPECT_EQ(t.state.region(2).owner(), 7);
  EXPECT_EQ(testing::newsLines(t.state).size(), 4u);
  EXPECT_TRUE(readMessages(t.state).empty());
}

TEST(AttackRebels, WithoutAFleetTheRebelsSignATruce) {
  testing::TestGame t;
  // One ship short of the ten that an attack needs. The rebels have no ships, so their fleet
  // counts as vanquished at once, but the landing is refused before any draw and the truce leaves
  // all 50 rebels in place.
  t.state.player().setForce(kShips, 9);
  t.state.region(4).setRebelForce(kTroops, 50);
  t.terminal.typeLine("4");
  attackRebels(t.game);
  Lines lines = t.terminal.lines();
  EXPECT_EQ(Lines(lines.end() - 4, lines.end()),
            (Lines{"The enemy fleet is vanquished.", kMainland, "The rebels sign a temporary truce.",
                   ""}));
  EXPECT_EQ(t.state.region(4).rebelForce(kTroops), 50);
  EXPECT_TRUE(t.random.calls.empty());
}

// A capture leaves a tenth of the men as rebels, unrounded, and calm months
// bring them down to a half: against half a troop a round takes nothing from
// either side, whatever it draws.
struct StuckBattleCase {
  const char* what;
  double troops;     // the army's troops; 10 ships, nothing else
  const char* keys;  // the answers to "Continue the attack? ", if asked
  // One round is fought before the first question and each Yes adds another, so "yyyn" makes four.
  int rounds;        // land rounds fought
  Lines endOfBattle;
};

// The ratio of strengths decides whether there is a question: 5 against 0.5 is ten to one and
// brings none, 4 against 0.5 is eight to one and does. Half a troop appears as 1 because the
// numbers are rounded for display; the record keeps 0.5.
const StuckBattleCase kStuckBattles[] = {
    // exactly ten times the half troop: neither winning nor asked, so the
    // same round would come round for ever
    {"5 troops", 5, "", 1,
     {"Your army has 5 troop(s), 0 tank(s), and 0 plane(s) left.", "(Total strength:  5)",
      "The enemy army has 1 troop(s), 0 tank(s), and 0 plane(s) left.", "(Total strength:  1)",
      "The rebels sign a temporary truce.", ""}},
    // asked: every Yes fights another round, the No ends them
    {"4 troops, Yes three times", 4, "yyyn", 4,
     {"Your army has 4 troop(s), 0 tank(s), and 0 plane(s) left.", "(Total strength:  4)",
      "The enemy army has 1 troop(s), 0 tank(s), and 0 plane(s) left.", "(Total strength:  1)",
      "Continue the attack? No", "The rebels sign a temporary truce.", ""}},
};

TEST(AttackRebels, MendedARoundThatTakesNoUnitAndAsksNothingEndsTheBattleInATruce) {
  for (const StuckBattleCase& c : kStuckBattles) {
    SCOPED_TRACE(c.what);
    testing::TestGame t;
    NationRecord& army = t.state.player();
    army.setForce(kTroops, c.troops);
    army.setForce(kTanks, 0);
    army.setForce(kPlanes, 0);
    // Ten ships are just enough for the fleet rule, so the battle on land is reached.
    army.setForce(kShips, 10);
    t.state.region(2).setRebelForce(kTroops, 0.5);
    // The rounds' draws; one more round runs out of them.
    for (int i = 0; i < 18 * c.rounds; ++i) t.random.push(0.99);
    t.terminal.typeLine("2");
    t.terminal.type(c.keys);
    attackRebels(t.game);
    Lines end = {"Your army attacks the enemy forces."};
    end.insert(end.end(), c.endOfBattle.begin(), c.endOfBattle.end());
    Lines lines = t.terminal.lines();
    // Guards the subtraction below, which would step before the first line if the output were
    // shorter than the expected end.
    ASSERT_GE(lines.size(), end.size());
    EXPECT_EQ(Lines(lines.end() - static_cast<long>(end.size()), lines.end()), end);
    // Comparing the end alone would miss extra rounds before it, so the openings of the rounds and
    // the Yes answers are counted over the whole output.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Your army attacks the enemy forces."), c.rounds);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Continue the attack? Yes"),
              std::count(c.keys, c.keys + std::strlen(c.keys), 'y'));
    EXPECT_EQ(t.state.region(2).rebelForce(kTroops), 0.5);
    EXPECT_EQ(army.troops(), c.troops);
    // Together with the 18 draws queued for a round, none left over means that no round was
    // skipped: the second row uses up 72.
    EXPECT_EQ(t.random.left(), 0u);
    EXPECT_EQ(t.terminal.keysLeft(), 0u);
  }
}

// ---- V, domestic status ----

TEST(DomesticStatus, ListsTheRegionsWithTheirMoodAndTheNationsFigures) {
  testing::TestGame t;
  // Fewer men change the mood: none gives Grumbling, 1,000 gives Restless. Region 4 stays Happy
  // with 30,000 men despite its rebels, whose column shows 1050 because the two tanks add 50 to
  // the 1,000 troops. The national population is 61,000 men, 240,000 women and children and 10,000
  // troops, without the rebels.
  t.state.region(2).setMen(0);
  t.state.region(3).setMen(1000);
  t.state.region(4).setRebelForce(kTroops, 1000);
  t.state.region(4).setRebelForce(kTanks, 2);
  // An embargo is stored with the nation that runs it: NationC keeps 4 ships against nation 1, the
  // player.
  t.state.nation(3).setEmbargoShips(1, 4);
  viewDomesticStatus(t.game);
  EXPECT_EQ(t.terminal.lines(),
            (Lines{"NationA controls the following regions:",
                   "                   Region( #)      Men   Women&Kids   Rebels      People",
                   "                   ==========      ===   ==========   ========    ======",
                   label(1) + "   30,000       60,000        0       Happy",
                   label(2) + "        0       60,000        0   Grumbling",
                   label(3) + "     1000       60,000        0    Restless",
                   label(4) + "   30,000       60,000     1050       Happy",
                   "",
                   "Military population:  10,000",
                   "National population is 311,000",
                   "You have $10,000,000.",
                   "Social expenditures per capita:  $5",
                   "Tax rate:  20%",
                   "NationC is embargoing you with 4 ships.",
                   "You may not trade or carry out attacks until all embargoing ships are destroyed.",
                   ""}));
  // The two heading rows and the four regions are list lines; the title, the blank line and the
  // figures below are printed lines and do not count.
  EXPECT_EQ(t.terminal.listLines, 6);
}

// Without regions the whole table goes, heading included, and the population is the army alone. A
// treasury of exactly zero is worded as a debt.
TEST(DomesticStatus, ANationWithoutRegionsSaysSo) {
  testing::TestGame t;
  for (int r = 1; r <= 4; ++r) t.state.region(r).setOwner(2);
  t.state.player().setTreasury(0);
  viewDomesticStatus(t.game);
  EXPECT_EQ(t.terminal.lines(),
            (Lines{"NationA controls no regions.", "Military population:  10,000",
                   "National population is 10,000", "You are $0 in debt.",
                   "Social expenditures per capita:  $5", "Tax rate:  20%", ""}));
}

// ---- whole exchanges with colours and line kinds ----

// A printed line ends in "\r{c7}", a list line in "\r"; questions are
// colour 7, menu prompts 4, yes/no answers 3.
struct ExchangeCase {
  const char* what;
  void (*command)(Game&);
  const char* keys;
  Lines marked;
};

// The table is built before the tests run, which works because label needs nothing but its
// argument and literals. In the spending row 25 is too high, so the question changes to one that
// names the range, and 7 answers that. The insurgencies are printed lines while the rows of the
// status are list lines, although both show the same regions.
const ExchangeCase kExchanges[] = {
    {"the menu list", runDomesticDepartment, "?q",
     {"{clear}\r{c7}", "{c4}Domestic command [A,C,H,M,Q,R,T,V,?] {c7}?\r{c7}",
      "    [A]djust per capita expenditures\r", "    [C]ede region\r", "    [H]elp\r",
      "    [M]ove people\r", "    [Q]uit\r", "    attack [R]ebels\r", "    [T]ax rate\r",
      "    [V]iew domestic status\r", "\r{c7}", "{c4}Domestic command [A,C,H,M,Q,R,T,V,?] {c7}Q\r{c7}",
      ""}},
    {"social expenditure", adjustSocialSpending, "25\r7\r",
     {"You have $10,000,000.\r{c7}", "National population is 370,000\r{c7}",
      "Current social expenditure is $5 per person per month.\r{c7}",
      "{c7}Enter new rate:  25\r{c7}", "{c7}Numbers from 0 to 20 only (Q aborts):  7\r{c7}", ""}},
    {"tax rate", setTaxRate, "30\r",
     {"Current tax rate is 20%\r{c7}", "{c7}Enter new rate:  30\r{c7}", ""}},
    {"moving people", movePeople, "1\r100\r200\r2\r",
     {"{c7}Move people from what region? [? for list, Q aborts] 1\r{c7}",
      "{c7}Migrate how many men [30,000]: 100\r{c7}",
      "{c7}Migrate how many women and children [60,000]: 200\r{c7}",
      "{c7}Move people to what region? [? for list, Q aborts] 2\r{c7}", "The long march begins. . .\r{c7}",
      ""}},
    {"the insurgencies", attackRebels, "q\r",
     {"Insurgencies in NationA:\r{c7}",
      "                   Region( #)   Troops   Tanks   Planes   Ships\r{c7}",
      "                   ==========   ======   =====   ======   =====\r{c7}",
      label(1) + "        0       0        0       0\r{c7}", label(2) + "        0       0        0       0\r{c7}",
      label(3) + "        0       0        0       0\r{c7}", label(4) + "        0       0        0       0\r{c7}",
      "{c7}Attack rebels in what region? [? for list, Q aborts] q\r{c7}", ""}},
    {"the status", viewDomesticStatus, "",
     {"NationA controls the following regions:\r{c7}",
      "                   Region( #)      Men   Women&Kids   Rebels      People\r",
      "                   ==========      ===   ==========   ========    ======\r",
      label(1) + "   30,000       60,000        0       Happy\r", label(2) + "   30,000       60,000        0       Happy\r",
      label(3) + "   30,000       60,000        0       Happy\r", label(4) + "   30,000       60,000        0       Happy\r",
      "\r{c7}", "Military population:  10,000\r{c7}", "National population is 370,000\r{c7}",
      "You have $10,000,000.\r{c7}", "Social expenditures per capita:  $5\r{c7}", "Tax rate:  20%\r{c7}", ""}},
};

TEST(DomesticExchanges, EveryTextHasItsColourAndItsKindOfLine) {
  for (const ExchangeCase& c : kExchanges) {
    SCOPED_TRACE(c.what);
    testing::TestGame t;
    t.terminal.type(c.keys);
    c.command(t.game);
    EXPECT_EQ(testing::markedLines(t.terminal), c.marked);
    EXPECT_EQ(t.terminal.keysLeft(), 0u);
  }
}

// Follows the battle from the region question to the end. With tanks and planes at zero on both
// sides the total strength is simply the number of troops, 10,000 against 99,999 after the round.
TEST(DomesticExchanges, ALostBattleAgainstRebelsEndsWithTheRevoltAndTheNewAlly) {
  testing::TestGame t;
  t.state.nation(7).setTreasury(1e9);
  t.state.player().setForce(kTanks, 0);
  t.state.player().setForce(kPlanes, 0);
  t.state.region(2).setRebelForce(kTroops, 100000);
  for (int i = 0; i < 18; ++i) t.random.push(0);
  t.terminal.typeLine("2");
  t.terminal.type("n");
  attackRebels(t.game);
  Lines marked = testing::markedLines(t.terminal);
  ASSERT_GE(marked.size(), 8u);
  // No minimum losses for the army; the rebels lose one troop.
  EXPECT_EQ(Lines(marked.end() - 11, marked.end()),
            (Lines{"{c7}Attack rebels in what region? [? for list, Q aborts] 2\r{c7}",
                   "The enemy fleet is vanquished.\r{c7}", "Your army attacks the enemy forces.\r{c7}",
                   "Your army has 10,000 troop(s), 0 tank(s), and 0 plane(s) left.\r{c7}",
                   "(Total strength:  10,000)\r{c7}",
                   "The enemy army has 99,999 troop(s), 0 tank(s), and 0 plane(s) left.\r{c7}",
                   "(Total strength:  99,999)\r{c7}", "{c7}Continue the attack? {c3}No\r{c7}",
                   "The rebel forces crush the national army and win freedom for their region.\r{c7}",
                   "Region2 allies itself with NationG.\r{c7}", ""}));
}

}  // namespace
}  // namespace realm
