#include "departments/civil/picker.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "departments/marked_lines.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

using Lines = std::vector<std::string>;

const std::string kNationQuestion = "Pick what nation? [? for list, Q aborts] ";
const std::string kRegionQuestion = "Pick what region? [? for list, Q aborts] ";

// A name column: the label right-aligned in 29.
std::string column(const std::string& label) { return std::string(29 - label.size(), ' ') + label; }

TEST(MatchesFilter, NormalAndReversedOutcomes) {
  struct Case {
    char posture;
    const char* passes;  // filters that pass in normal mode
  };
  const Case cases[] = {
      {'S', "S"},       // own nation or region: S only
      {'A', "AFNHW"},   // allied: every filter but S
      {'F', "FNHW"},    // friendly
      {'N', "NHW"},     // neutral
      {'H', "HW"},      // hostile
      {'W', "W"},       // at war: only W
      {'?', "SAFNHW"},  // an unknown posture passes every filter
  };
  for (const Case& c : cases) {
    for (char filter : std::string("SAFNHW")) {
      bool normal = std::string(c.passes).find(filter) != std::string::npos;
      EXPECT_EQ(matchesFilter(c.posture, filter, false), normal) << c.posture << filter;
      // Reversed inverts every outcome except for the own entry.
      bool reversed = c.posture == 'S' ? normal : !normal;
      EXPECT_EQ(matchesFilter(c.posture, filter, true), reversed) << c.posture << filter << " reversed";
    }
  }
}

TEST(ReportNoCandidates, PrintsTheLineOfFilterAndMode) {
  struct Case {
    char filter;
    bool reversed;
    const char* line;
  };
  const Case cases[] = {
      {'S', false, "You own no regions!"},
      {'S', true, "You own all the regions!."},
      {'A', false, "You have no allies."},
      {'A', true, "All other nations are allied to you."},
      {'F', false, "You have neither allies nor friends."},
      {'F', true, "All other nations are either friends or allies."},
      {'N', false, "No nation is even neutral towards you."},
      {'N', true, "You are not at war with or hostile to any other nation."},
      {'H', false, "Every nation is at war with you."},
      {'H', true, "You are not at war with any other nation."},
      {'W', false, "Something fishy is going on."},
      {'W', true, "Curiouser and curiouser."},
  };
  for (const Case& c : cases) {
    testing::TestGame t;
    reportNoCandidates(t.game, c.filter, c.reversed);
    EXPECT_EQ(t.terminal.text, std::string(c.line) + "\r\n") << c.filter << c.reversed;
  }
}

TEST(PickNation, AbortsOnEmptyAnswerOrSingleQAndRestoresTheVariable) {
  for (const char* answer : {"", "Q", "q"}) {
    testing::TestGame t;
    t.terminal.typeLine(answer);
    t.game.reverseFilter = true;
    t.state.nation(1).setRelation(5, 'W');  // one candidate under reversed H
    int chosen = 7;
    pickNation(t.game, "Pick ", chosen, 'H', 'I');
    EXPECT_TRUE(t.game.commandAborted) << answer;
    EXPECT_EQ(chosen, 7) << answer;
    EXPECT_FALSE(t.game.reverseFilter) << answer;
    EXPECT_EQ(t.terminal.text, kNationQuestion + answer + "\r\n");
  }
}

TEST(PickNation, QWithABlankAndQuitNameNothingAndAskAgain) {
  testing::TestGame t;
  t.terminal.typeLine("Q ");
  t.terminal.typeLine("Quit");
  t.terminal.typeLine("3");
  int chosen = 0;
  pickNation(t.game, "Pick ", chosen, 'W', 'I');
  EXPECT_FALSE(t.game.commandAborted);
  EXPECT_EQ(chosen, 3);
  EXPECT_EQ(t.terminal.lines(), (Lines{kNationQuestion + "Q ", kNationQuestion + "Quit", kNationQuestion + "3", ""}));
}

TEST(PickNation, NamesMatchWithCaseAndTheHighestNumberWins) {
  struct Case {
    std::vector<std::string> answers;
    int chosen;
  };
  const Case cases[] = {
      {{"NationC"}, 3},            // exact name
      {{"nationc", "3"}, 3},       // other case names nothing; the number does
      {{"Twin"}, 9},               // two nations named Twin: the higher number
      {{"12"}, 12},                // a number
      {{"21", "0", "x3", "4"}, 4}, // out of range, zero and not a number re-ask
      {{"1", "NationA", "2"}, 2},  // under W the own nation is never offered
      {{"Twin "}, 0},              // names must match exactly (aborts next)
      {{"03"}, 3},                 // a decimal number may have leading zeros
      {{"+3"}, 3},                 // and a sign
      {{" 3", "3 ", "3.0", "3"}, 3},  // blanks or a fraction: not a whole number
  };
  for (const Case& c : cases) {
    testing::TestGame t;
    t.state.nation(4).setNationName("Twin");
    t.state.nation(9).setNationName("Twin");
    for (const std::string& answer : c.answers) t.terminal.typeLine(answer);
    if (c.chosen == 0) t.terminal.typeLine("q");
    int chosen = 0;
    pickNation(t.game, "Pick ", chosen, 'W', 'I');
    EXPECT_EQ(chosen, c.chosen) << c.answers.front();
    EXPECT_EQ(t.game.commandAborted, c.chosen == 0) << c.answers.front();
    EXPECT_EQ(t.terminal.keysLeft(), 0u) << c.answers.front();
  }
}

TEST(PickNation, NumberOfANationThatDoesNotQualifyReasks) {
  testing::TestGame t;
  t.state.nation(6).setRelation(1, 'W');  // nation 6 is at war with the player
  t.terminal.typeLine("6");
  t.terminal.typeLine("NationF");
  t.terminal.typeLine("7");
  int chosen = 0;
  pickNation(t.game, "Pick ", chosen, 'H', 'I');
  EXPECT_EQ(chosen, 7);
  EXPECT_EQ(t.terminal.lines().size(), 4u);
}

TEST(PickNation, NoCandidateReportsAbortsAndClearsTheReversedFlag) {
  testing::TestGame t;
  t.game.reverseFilter = true;  // the player is at war with nobody
  int chosen = 5;
  pickNation(t.game, "Pick ", chosen, 'H', 'I');
  EXPECT_TRUE(t.game.commandAborted);
  EXPECT_FALSE(t.game.reverseFilter);
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(t.terminal.text, "You are not at war with any other nation.\r\n");
}

TEST(PickNation, ReversedFilterJudgesThePlayersOwnPosture) {
  testing::TestGame t;
  t.state.nation(1).setRelation(5, 'W');  // the player is at war with 5
  t.state.nation(6).setRelation(1, 'W');  // 6 is at war with the player
  t.game.reverseFilter = true;
  t.terminal.typeLine("6");
  t.terminal.typeLine("1");
  t.terminal.typeLine("5");
  int chosen = 0;
  pickNation(t.game, "Pick ", chosen, 'H', 'I');
  EXPECT_EQ(chosen, 5);
  EXPECT_FALSE(t.game.reverseFilter);
  EXPECT_FALSE(t.game.commandAborted);
}

TEST(PickNation, CandidatesAreFixedForTheWholeCall) {
  // A listing draws no numbers and changes nothing, so the table computed
  // at the start decides: nation 2 stays a candidate, nation 3 never is.
  testing::TestGame t;
  t.state.nation(2).setRelation(1, 'F');
  t.terminal.typeLine("?");
  t.terminal.typeLine("2");
  int chosen = 0;
  pickNation(t.game, "Pick ", chosen, 'F', 'I');
  EXPECT_EQ(chosen, 2);
  EXPECT_EQ(t.terminal.lines(), (Lines{kNationQuestion + "?", column("NationB( 2)"), kNationQuestion + "2", ""}));
}

// The "?" list of each nation view, with two candidates (nations 2 and 3
// friendly or allied toward the player).
TEST(PickNation, ViewsListHeadingsAndColumns) {
  struct Case {
    char view;
    std::vector<double> draws;  // for the estimates, two per figure
    Lines listed;
  };
  const std::string b = column("NationB( 2)"), c = column("NationC( 3)");
  const Case cases[] = {
      {'I', {}, {b, c}},
      {'D',
       {},
       {"                   Nation( #)   You   Them", "                    =========   ===   ===",
        b + "     N     F", c + "     H     A"}},
      {'E',
       {},
       {"                   Nation( #)   Your Embargo   Their Embargo",
        "                    =========   ============   =============", b + "         12,345               0",
        c + "              0              12"}},
      // Warheads: 10 + 10 x 1 + 10 x 1 + 5 x 2 + 30 x 1 = 70, seen 10% high;
      // nation 3 has none.
      {'W',
       {0.2, 10, 0.7, 3},
       {"                   Nation( #)   Warheads", "                    =========   ========",
        b + "         77", c + "          0"}},
      {'R',
       {},
       {"                   Nation( #)   Regions", "                    =========   =======", b + "         8",
        c + "         0"}},
      // Six estimates a row: nation 2 seen exactly, nation 3 seen 20% low.
      {'C',
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.9, 20, 0.9, 20, 0.9, 20, 0.9, 20, 0.9, 20, 0.9, 20},
       {"                   Nation( #)   AGR   ENE   MET   NON   IND   TEC",
        "                    =========   ===   ===   ===   ===   ===   ===",
        b + "  1000  1000  1000  1000  1000  1000", c + "   800   800   800   800   800   800"}},
      // Energy: nation 2 (Friendly) sells at a tenth off; nation 3 has none.
      {'P',
       {},
       {"                   Nation( #)   Price/unit   Volume", "                    =========   ==========   ======",
        b + "           90      100"}},
      {'X', {}, {}},  // an unknown view lists nothing
  };
  for (const Case& k : cases) {
    testing::TestGame t;
    t.state.nation(2).setRelation(1, 'F');
    t.state.nation(3).setRelation(1, 'A');
    t.state.nation(1).setRelation(3, 'H');
    t.state.nation(1).setEmbargoShips(2, 12345);
    t.state.nation(3).setEmbargoShips(1, 12);
    t.state.nation(2).setNuclearForce(kMinutemanSilos, 10);
    t.state.nation(2).setNuclearForce(kMxSilos, 1);
    t.state.nation(2).setNuclearForce(kSubmarines, 1);
    t.state.nation(2).setNuclearForce(kBombers, 2);
    t.state.nation(2).setNuclearForce(kSpacePlatforms, 1);
    for (int r = 9; r <= 12; ++r) t.state.region(r).setOwner(2);  // nation 3 keeps none
    t.state.nation(3).setTradeStockpile(kEnergy, 0);
    t.game.currentCommodity = kEnergy;
    for (double d : k.draws) t.random.push(d);
    t.terminal.typeLine("?");
    t.terminal.typeLine("3");  // chosen although absent from view P
    int chosen = 0;
    pickNation(t.game, "Pick ", chosen, 'F', k.view);
    EXPECT_EQ(chosen, 3);
    Lines expected{kNationQuestion + "?"};
    expected.insert(expected.end(), k.listed.begin(), k.listed.end());
    expected.push_back(kNationQuestion + "3");
    expected.push_back("");
    EXPECT_EQ(t.terminal.lines(), expected) << k.view;
    EXPECT_EQ(t.random.left(), 0u) << k.view;
  }
}

TEST(PickNation, Intended_WarheadListCountsFiveForABomber) {
  testing::TestGame t;
  t.state.nation(2).setRelation(1, 'F');
  t.state.nation(2).setNuclearForce(kBombers, 3);
  t.random.push(0.1);  // sign
  t.random.push(0);    // seen exactly
  t.terminal.typeLine("?");
  t.terminal.typeLine("2");
  int chosen = 0;
  pickNation(t.game, "Pick ", chosen, 'F', 'W');
  EXPECT_EQ(t.terminal.lines().at(3), column("NationB( 2)") + "         15");
}

TEST(PickRegion, OwnRegionsUnderSAndTheirListInViewT) {
  testing::TestGame t;
  t.state.region(3).setMen(1234567);
  t.terminal.typeLine("?");
  t.terminal.typeLine("5");        // nation 2's region is not offered
  t.terminal.typeLine("Region3");
  int chosen = 0;
  pickRegion(t.game, "Pick ", chosen, 'S', 'T');
  EXPECT_EQ(chosen, 3);
  EXPECT_EQ(t.terminal.lines(),
            (Lines{kRegionQuestion + "?", "                   Region( #)   Eligible men",
                   "                   ==========   ============", column("Region1( 1)") + "         30,000",
                   column("Region2( 2)") + "         30,000", column("Region3( 3)") + "      1,234,567",
                   column("Region4( 4)") + "         30,000", kRegionQuestion + "5", kRegionQuestion + "Region3", ""}));
}

TEST(PickRegion, NoRegionsOwned) {
  testing::TestGame t;
  for (int r = 1; r <= 4; ++r) t.state.region(r).setOwner(2);
  int chosen = 9;
  pickRegion(t.game, "Pick ", chosen, 'S', 'T');
  EXPECT_TRUE(t.game.commandAborted);
  EXPECT_EQ(t.terminal.text, "You own no regions!\r\n");
}

TEST(PickRegion, RegionsAreJudgedThroughTheirOwner) {
  // Nation 3 is at war with the player: its regions 9..12 fail filter H;
  // reversed H with the player hostile to nation 4 offers only 13..16.
  testing::TestGame t;
  t.state.nation(3).setRelation(1, 'W');
  t.terminal.typeLine("10");
  t.terminal.typeLine("1");  // the player's own region passes S only
  t.terminal.typeLine("5");
  int chosen = 0;
  pickRegion(t.game, "Pick ", chosen, 'H', 'P');
  EXPECT_EQ(chosen, 5);

  testing::TestGame u;
  u.state.nation(1).setRelation(4, 'W');
  u.game.reverseFilter = true;
  u.terminal.typeLine("12");
  u.terminal.typeLine("1");
  u.terminal.typeLine("16");
  chosen = 0;
  pickRegion(u.game, "Pick ", chosen, 'H', 'P');
  EXPECT_EQ(chosen, 16);
}

TEST(PickRegion, ViewsListHeadingsAndColumns) {
  struct Case {
    char view;
    Lines listed;
  };
  const std::string one = column("Region1( 1)"), two = column("Region2( 2)");
  const Case cases[] = {
      // development/credits pairs right-aligned in 8; a longer pair is not cut
      {'D',
       {"                                   Development/Credits",
        "                   Region( #)     AGR     ENE     MET     NON     IND     TEC",
        "                   ==========     ===     ===     ===     ===     ===     ===",
        one + "10/12,345    10/0    10/0    10/0    10/0    10/0", two + "    10/0    10/0    10/0    10/0    10/0     5/3"}},
      // 10 points in every sector: 10 x 355,000
      {'W',
       {"                   Region( #)            Worth", "                   ==========            =====",
        one + "       $3,550,000", two + "       $3,050,000"}},
      {'T',
       {"                   Region( #)   Eligible men", "                   ==========   ============",
        one + "         30,000", two + "         30,000"}},
      // 100 troops + 25 x 2 tanks + 50 x 1 plane; ships do not count
      {'R',
       {"                   Region( #)   Rebel strength", "                   ==========   ==============",
        one + "              200", two + "                0"}},
      {'P',
       {"                   Region( #)     Men     Women&kids", "                   ==========     ===     ==========",
        one + "  30,000         60,000", two + "  30,000         60,000"}},
      {'I', {}},  // not a region view
  };
  for (const Case& k : cases) {
    testing::TestGame t;
    for (int r = 3; r <= 4; ++r) t.state.region(r).setOwner(2);
    t.state.region(1).setCredits(kAgriculture, 12345);
    t.state.region(2).setDevelopment(kTechnology, 5);
    t.state.region(2).setCredits(kTechnology, 2.6);
    t.state.region(2).setDevelopment(kAgriculture, 10);
    t.state.region(2).setDevelopment(kTechnology, 5);
    t.state.region(2).setDevelopment(kEnergy, 10);
    t.state.region(1).setRebelForce(kTroops, 100);
    t.state.region(1).setRebelForce(kTanks, 2);
    t.state.region(1).setRebelForce(kPlanes, 1);
    t.state.region(1).setRebelForce(kShips, 7);
    t.terminal.typeLine("?");
    t.terminal.typeLine("Q");
    int chosen = 2;
    pickRegion(t.game, "Pick ", chosen, 'S', k.view);
    EXPECT_TRUE(t.game.commandAborted);
    EXPECT_EQ(chosen, 2);
    Lines expected{kRegionQuestion + "?"};
    expected.insert(expected.end(), k.listed.begin(), k.listed.end());
    expected.push_back(kRegionQuestion + "Q");
    expected.push_back("");
    EXPECT_EQ(t.terminal.lines(), expected) << k.view;
  }
}

// The question is asked in the default colour; the "?" list's headings are
// printed lines (no line count) and its rows list lines (counted for the
// "<More>" pause).
TEST(Pickers, QuestionColourHeadingsPrintedRowsListed) {
  struct Case {
    bool region;  // pickRegion, else pickNation
    char view;
    Lines marked;  // the whole output cut at line feeds
    int listLines;
  };
  const std::string nq = "{c7}" + kNationQuestion, rq = "{c7}" + kRegionQuestion;
  const std::string pairs = "    10/0    10/0    10/0    10/0    10/0    10/0\r";
  const Case cases[] = {
      // one candidate nation (2, Friendly), embargo columns
      {false,
       'E',
       {nq + "?\r{c7}", "                   Nation( #)   Your Embargo   Their Embargo\r{c7}",
        "                    =========   ============   =============\r{c7}",
        column("NationB( 2)") + "              0               0\r", nq + "2\r{c7}", ""},
       1},
      // names only: no heading at all
      {false, 'I', {nq + "?\r{c7}", column("NationB( 2)") + "\r", nq + "2\r{c7}", ""}, 1},
      // the player's four regions under S, three headings
      {true,
       'D',
       {rq + "?\r{c7}", "                                   Development/Credits\r{c7}",
        "                   Region( #)     AGR     ENE     MET     NON     IND     TEC\r{c7}",
        "                   ==========     ===     ===     ===     ===     ===     ===\r{c7}",
        column("Region1( 1)") + pairs, column("Region2( 2)") + pairs, column("Region3( 3)") + pairs,
        column("Region4( 4)") + pairs, rq + "2\r{c7}", ""},
       4},
  };
  for (const Case& c : cases) {
    testing::TestGame t;
    t.state.nation(2).setRelation(1, 'F');
    t.terminal.typeLine("?");
    t.terminal.typeLine("2");
    int chosen = 0;
    if (c.region)
      pickRegion(t.game, "Pick ", chosen, 'S', c.view);
    else
      pickNation(t.game, "Pick ", chosen, 'F', c.view);
    EXPECT_EQ(chosen, 2) << c.view;
    EXPECT_EQ(testing::markedLines(t.terminal), c.marked) << c.view;
    EXPECT_EQ(t.terminal.listLines, c.listLines) << c.view;
  }
}

TEST(ReportNoCandidates, IsAPrintedLine) {
  testing::TestGame t;
  int chosen = 0;
  pickNation(t.game, "Pick ", chosen, 'A', 'I');  // nobody is allied
  EXPECT_EQ(t.terminal.output, "You have no allies.\r{c7}\n");
}

}  // namespace
}  // namespace realm
