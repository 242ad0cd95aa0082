#include "departments/civil/picker.hpp"

#include <gtest/gtest.h>

#include <optional>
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

// The filters in the order of their letters S, A, F, N, H, W.
constexpr PostureFilter kFilters[] = {PostureFilter::kSelf,    PostureFilter::kAllied,  PostureFilter::kFriendly,
                                      PostureFilter::kNeutral, PostureFilter::kHostile, PostureFilter::kAtWar};
constexpr const char* kFilterLetters = "SAFNHW";

TEST(MatchesFilter, NormalAndReversedOutcomes) {
  struct Case {
    char posture;
    const char* passes;  // filters that pass judging their posture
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
    for (int f = 0; f < 6; ++f) {
      const char letter = kFilterLetters[f];
      bool normal = std::string(c.passes).find(letter) != std::string::npos;
      EXPECT_EQ(matchesFilter(c.posture, kFilters[f], FilterSense::kTheirPosture), normal) << c.posture << letter;
      // Judging the player's posture inverts every outcome but the own entry's.
      bool reversed = c.posture == 'S' ? normal : !normal;
      EXPECT_EQ(matchesFilter(c.posture, kFilters[f], FilterSense::kNotMyPosture), reversed)
          << c.posture << letter << " reversed";
    }
  }
}

TEST(ReportNoCandidates, PrintsTheLineOfFilterAndMode) {
  struct Case {
    PostureFilter filter;
    FilterSense sense;
    const char* line;
  };
  using enum PostureFilter;
  constexpr FilterSense kTheirs = FilterSense::kTheirPosture, kMine = FilterSense::kNotMyPosture;
  const Case cases[] = {
      {kSelf, kTheirs, "You own no regions!"},
      {kSelf, kMine, "You own all the regions!."},
      {kAllied, kTheirs, "You have no allies."},
      {kAllied, kMine, "All other nations are allied to you."},
      {kFriendly, kTheirs, "You have neither allies nor friends."},
      {kFriendly, kMine, "All other nations are either friends or allies."},
      {kNeutral, kTheirs, "No nation is even neutral towards you."},
      {kNeutral, kMine, "You are not at war with or hostile to any other nation."},
      {kHostile, kTheirs, "Every nation is at war with you."},
      {kHostile, kMine, "You are not at war with any other nation."},
      {kAtWar, kTheirs, "Something fishy is going on."},
      {kAtWar, kMine, "Curiouser and curiouser."},
  };
  for (const Case& c : cases) {
    testing::TestGame t;
    reportNoCandidates(t.game, c.filter, c.sense);
    EXPECT_EQ(t.terminal.text, std::string(c.line) + "\r\n") << c.line;
  }
}

TEST(PickNation, AbortsOnEmptyAnswerOrSingleQ) {
  for (const char* answer : {"", "Q", "q"}) {
    testing::TestGame t;
    t.terminal.typeLine(answer);
    t.state.nation(1).setRelation(5, 'W');  // one candidate under reversed H
    const std::optional<int> chosen =
        pickNation(t.game, "Pick ", PostureFilter::kHostile, NationView::kNames, FilterSense::kNotMyPosture);
    EXPECT_TRUE(t.game.commandAborted) << answer;
    EXPECT_EQ(chosen, std::nullopt) << answer;
    EXPECT_EQ(t.terminal.text, kNationQuestion + answer + "\r\n");
  }
}

TEST(PickNation, QWithABlankAndQuitNameNothingAndAskAgain) {
  testing::TestGame t;
  t.terminal.typeLine("Q ");
  t.terminal.typeLine("Quit");
  t.terminal.typeLine("3");
  const std::optional<int> chosen = pickNation(t.game, "Pick ", PostureFilter::kAtWar, NationView::kNames);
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
    const std::optional<int> chosen = pickNation(t.game, "Pick ", PostureFilter::kAtWar, NationView::kNames);
    EXPECT_EQ(chosen.value_or(0), c.chosen) << c.answers.front();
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
  const std::optional<int> chosen = pickNation(t.game, "Pick ", PostureFilter::kHostile, NationView::kNames);
  EXPECT_EQ(chosen, 7);
  EXPECT_EQ(t.terminal.lines().size(), 4u);
}

TEST(PickNation, NoCandidateReportsAndAborts) {
  testing::TestGame t;  // the player is at war with nobody
  const std::optional<int> chosen =
      pickNation(t.game, "Pick ", PostureFilter::kHostile, NationView::kNames, FilterSense::kNotMyPosture);
  EXPECT_TRUE(t.game.commandAborted);
  EXPECT_EQ(chosen, std::nullopt);
  EXPECT_EQ(t.terminal.text, "You are not at war with any other nation.\r\n");
}

TEST(PickNation, ReversedFilterJudgesThePlayersOwnPosture) {
  testing::TestGame t;
  t.state.nation(1).setRelation(5, 'W');  // the player is at war with 5
  t.state.nation(6).setRelation(1, 'W');  // 6 is at war with the player
  t.terminal.typeLine("6");
  t.terminal.typeLine("1");
  t.terminal.typeLine("5");
  const std::optional<int> chosen =
      pickNation(t.game, "Pick ", PostureFilter::kHostile, NationView::kNames, FilterSense::kNotMyPosture);
  EXPECT_EQ(chosen, 5);
  EXPECT_FALSE(t.game.commandAborted);
}

TEST(PickNation, CandidatesAreFixedForTheWholeCall) {
  // A listing draws no numbers and changes nothing, so the table computed
  // at the start decides: nation 2 stays a candidate, nation 3 never is.
  testing::TestGame t;
  t.state.nation(2).setRelation(1, 'F');
  t.terminal.typeLine("?");
  t.terminal.typeLine("2");
  const std::optional<int> chosen = pickNation(t.game, "Pick ", PostureFilter::kFriendly, NationView::kNames);
  EXPECT_EQ(chosen, 2);
  EXPECT_EQ(t.terminal.lines(), (Lines{kNationQuestion + "?", column("NationB( 2)"), kNationQuestion + "2", ""}));
}

// The "?" list of each nation view, with two candidates (nations 2 and 3
// friendly or allied toward the player).
TEST(PickNation, ViewsListHeadingsAndColumns) {
  struct Case {
    NationView view;
    std::vector<double> draws;  // for the estimates, two per figure
    Lines listed;
  };
  const std::string b = column("NationB( 2)"), c = column("NationC( 3)");
  const Case cases[] = {
      {NationView::kNames, {}, {b, c}},
      {NationView::kPostures,
       {},
       {"                   Nation( #)   You   Them", "                    =========   ===   ===",
        b + "     N     F", c + "     H     A"}},
      {NationView::kEmbargoes,
       {},
       {"                   Nation( #)   Your Embargo   Their Embargo",
        "                    =========   ============   =============", b + "         12,345               0",
        c + "              0              12"}},
      // Warheads: 10 + 10 x 1 + 10 x 1 + 5 x 2 + 30 x 1 = 70, seen 10% high;
      // nation 3 has none.
      {NationView::kWarheads,
       {0.2, 10, 0.7, 3},
       {"                   Nation( #)   Warheads", "                    =========   ========",
        b + "         77", c + "          0"}},
      {NationView::kRegions,
       {},
       {"                   Nation( #)   Regions", "                    =========   =======", b + "         8",
        c + "         0"}},
      // Six estimates a row: nation 2 seen exactly, nation 3 seen 20% low.
      {NationView::kStockpiles,
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.9, 20, 0.9, 20, 0.9, 20, 0.9, 20, 0.9, 20, 0.9, 20},
       {"                   Nation( #)   AGR   ENE   MET   NON   IND   TEC",
        "                    =========   ===   ===   ===   ===   ===   ===",
        b + "  1000  1000  1000  1000  1000  1000", c + "   800   800   800   800   800   800"}},
      // Energy: nation 2 (Friendly) sells at a tenth off; nation 3 has none.
      {NationView::kPrices,
       {},
       {"                   Nation( #)   Price/unit   Volume", "                    =========   ==========   ======",
        b + "           90      100"}},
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
    EXPECT_EQ(pickNation(t.game, "Pick ", PostureFilter::kFriendly, k.view), 3);
    Lines expected{kNationQuestion + "?"};
    expected.insert(expected.end(), k.listed.begin(), k.listed.end());
    expected.push_back(kNationQuestion + "3");
    expected.push_back("");
    EXPECT_EQ(t.terminal.lines(), expected) << expected.size();
    EXPECT_EQ(t.random.left(), 0u) << expected.size();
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
  pickNation(t.game, "Pick ", PostureFilter::kFriendly, NationView::kWarheads);
  EXPECT_EQ(t.terminal.lines().at(3), column("NationB( 2)") + "         15");
}

TEST(PickRegion, OwnRegionsUnderSAndTheirListInViewT) {
  testing::TestGame t;
  t.state.region(3).setMen(1234567);
  t.terminal.typeLine("?");
  t.terminal.typeLine("5");        // nation 2's region is not offered
  t.terminal.typeLine("Region3");
  EXPECT_EQ(pickRegion(t.game, "Pick ", PostureFilter::kSelf, RegionView::kEligibleMen), 3);
  EXPECT_EQ(t.terminal.lines(),
            (Lines{kRegionQuestion + "?", "                   Region( #)   Eligible men",
                   "                   ==========   ============", column("Region1( 1)") + "         30,000",
                   column("Region2( 2)") + "         30,000", column("Region3( 3)") + "      1,234,567",
                   column("Region4( 4)") + "         30,000", kRegionQuestion + "5", kRegionQuestion + "Region3", ""}));
}

TEST(PickRegion, NoRegionsOwned) {
  testing::TestGame t;
  for (int r = 1; r <= 4; ++r) t.state.region(r).setOwner(2);
  EXPECT_EQ(pickRegion(t.game, "Pick ", PostureFilter::kSelf, RegionView::kEligibleMen), std::nullopt);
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
  EXPECT_EQ(pickRegion(t.game, "Pick ", PostureFilter::kHostile, RegionView::kPeople), 5);

  testing::TestGame u;
  u.state.nation(1).setRelation(4, 'W');
  u.terminal.typeLine("12");
  u.terminal.typeLine("1");
  u.terminal.typeLine("16");
  EXPECT_EQ(pickRegion(u.game, "Pick ", PostureFilter::kHostile, RegionView::kPeople, FilterSense::kNotMyPosture), 16);
}

TEST(PickRegion, ViewsListHeadingsAndColumns) {
  struct Case {
    RegionView view;
    Lines listed;
  };
  const std::string one = column("Region1( 1)"), two = column("Region2( 2)");
  const Case cases[] = {
      // development/credits pairs right-aligned in 8; a longer pair is not cut
      {RegionView::kDevelopment,
       {"                                   Development/Credits",
        "                   Region( #)     AGR     ENE     MET     NON     IND     TEC",
        "                   ==========     ===     ===     ===     ===     ===     ===",
        one + "10/12,345    10/0    10/0    10/0    10/0    10/0", two + "    10/0    10/0    10/0    10/0    10/0     5/3"}},
      // 10 points in every sector: 10 x 355,000
      {RegionView::kWorth,
       {"                   Region( #)            Worth", "                   ==========            =====",
        one + "       $3,550,000", two + "       $3,050,000"}},
      {RegionView::kEligibleMen,
       {"                   Region( #)   Eligible men", "                   ==========   ============",
        one + "         30,000", two + "         30,000"}},
      // 100 troops + 25 x 2 tanks + 50 x 1 plane; ships do not count
      {RegionView::kRebels,
       {"                   Region( #)   Rebel strength", "                   ==========   ==============",
        one + "              200", two + "                0"}},
      {RegionView::kPeople,
       {"                   Region( #)     Men     Women&kids", "                   ==========     ===     ==========",
        one + "  30,000         60,000", two + "  30,000         60,000"}},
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
    EXPECT_EQ(pickRegion(t.game, "Pick ", PostureFilter::kSelf, k.view), std::nullopt);
    EXPECT_TRUE(t.game.commandAborted);
    Lines expected{kRegionQuestion + "?"};
    expected.insert(expected.end(), k.listed.begin(), k.listed.end());
    expected.push_back(kRegionQuestion + "Q");
    expected.push_back("");
    EXPECT_EQ(t.terminal.lines(), expected) << expected.size();
  }
}

// The question is asked in the default colour; the "?" list's headings are
// printed lines (no line count) and its rows list lines (counted for the
// "<More>" pause).
TEST(Pickers, QuestionColourHeadingsPrintedRowsListed) {
  struct Case {
    bool region;      // pickRegion in view D, else pickNation
    NationView view;  // pickNation's view
    Lines marked;  // the whole output cut at line feeds
    int listLines;
  };
  const std::string nq = "{c7}" + kNationQuestion, rq = "{c7}" + kRegionQuestion;
  const std::string pairs = "    10/0    10/0    10/0    10/0    10/0    10/0\r";
  const Case cases[] = {
      // one candidate nation (2, Friendly), embargo columns
      {false,
       NationView::kEmbargoes,
       {nq + "?\r{c7}", "                   Nation( #)   Your Embargo   Their Embargo\r{c7}",
        "                    =========   ============   =============\r{c7}",
        column("NationB( 2)") + "              0               0\r", nq + "2\r{c7}", ""},
       1},
      // names only: no heading at all
      {false, NationView::kNames, {nq + "?\r{c7}", column("NationB( 2)") + "\r", nq + "2\r{c7}", ""}, 1},
      // the player's four regions under S, three headings
      {true,
       NationView::kNames,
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
    const std::optional<int> chosen = c.region
                                          ? pickRegion(t.game, "Pick ", PostureFilter::kSelf, RegionView::kDevelopment)
                                          : pickNation(t.game, "Pick ", PostureFilter::kFriendly, c.view);
    EXPECT_EQ(chosen, 2) << c.listLines;
    EXPECT_EQ(testing::markedLines(t.terminal), c.marked) << c.listLines;
    EXPECT_EQ(t.terminal.listLines, c.listLines) << c.listLines;
  }
}

TEST(ReportNoCandidates, IsAPrintedLine) {
  testing::TestGame t;
  pickNation(t.game, "Pick ", PostureFilter::kAllied, NationView::kNames);  // nobody is allied
  EXPECT_EQ(t.terminal.output, "You have no allies.\r{c7}\n");
}

}  // namespace
}  // namespace realm
