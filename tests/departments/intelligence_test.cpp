/*
 * Checks the intelligence department by calling its commands on a fresh game with scripted keys
 * and scripted random draws. The draws behind a blurred figure, a readable letter or an uncovered
 * gift are queued beforehand, so the expected screens can be worked out by hand, and several tests
 * also check that no draw is left over. The player's accuracy sets how far an estimate may be off
 * and how much of a message can be read. Most tests compare printed lines, records, news and
 * messages; the last part repeats the commands as whole transcripts with colours and line endings.
 */
#include "departments/civil/intelligence.hpp"

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "departments/forces/nuclear_tables.hpp"
#include "platform/files/runtime_error.hpp"
#include "support/fixture.hpp"
#include "world/side_stores.hpp"

namespace realm {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// An exact estimate at accuracy 99: the sign draw, then 0 from 0..0.
void pushExact(testing::ScriptedRandom& random, int count) {
  for (int i = 0; i < count; ++i) {
    // A spied figure takes two draws, first the direction and then the percentage it is off. At
    // accuracy 99 the percentage can only be 0, so the direction changes nothing, but it is still
    // drawn and has to be queued.
    random.push(0.5);
    random.push(0);
  }
}

// The lines from the first one equal to `first` to the end.
std::vector<std::string> linesFrom(const testing::ScriptTerminal& terminal, const std::string& first) {
  std::vector<std::string> lines = terminal.lines();
  auto start = std::find(lines.begin(), lines.end(), first);
  // If no line matches, start equals the end and the result is empty, so the caller's comparison
  // fails.
  return std::vector<std::string>(start, lines.end());
}

// ---- increaseAccuracy ----

TEST(IncreaseAccuracy, FortyToFortyThreeCostsTheSumOfTheLevels) {
  // A point costs 1,000 times the level it starts from: 40 + 41 + 42 = 123, hence $123,000 from 40
  // to 43. The top is 99, which leaves 99 - 40 = 59 points to buy here, so 60 is refused and the
  // question waits for another number.
  testing::TestGame t;
  NationRecord& player = t.state.player();
  player.setIntelligenceAccuracy(40);
  t.terminal.typeLine("60");  // out of range 0..59
  t.terminal.typeLine("3");
  t.terminal.type("y");
  increaseAccuracy(t.game);
  EXPECT_EQ(player.intelligenceAccuracy(), 43);
  EXPECT_EQ(player.treasury(), 10000000 - 123000);
  EXPECT_EQ(t.terminal.lines(),
            (std::vector<std::string>{
                "You have $10,000,000.",
                "Intelligence is currently at 40% accuracy.",
                "Increase how many points? 60",
                "Numbers from 0 to 59 only (Q aborts):  3",
                "Increase would cost $123,000.",
                "Do it? Yes",
                "Intelligence now at 43%",
                "You have $9,877,000.",
                "",
            }));
}

struct AccuracyEndCase {
  const char* what;
  double accuracy;
  // What the command itself reads. It is empty where the question has to answer itself, because
  // the range is down to 0 to 0.
  const char* keys;
};

const AccuracyEndCase kAccuracyEnds[] = {
    // 99 leaves the range 0..0, answered without asking
    {"at 99", 99, ""},
    // above 99 from a file: still nothing to buy, no empty range
    {"above 99", 120, ""},
    // 0 points
    {"zero", 40, "0\r"},
    // Q
    {"q", 40, "q\r"},
    // no at "Do it?"
    {"no", 40, "5\rn"},
};

TEST(IncreaseAccuracy, EndsWithoutPayingOnZeroQNoOrAtTheTop) {
  for (const AccuracyEndCase& c : kAccuracyEnds) {
    SCOPED_TRACE(c.what);
    testing::TestGame t;
    NationRecord& player = t.state.player();
    player.setIntelligenceAccuracy(c.accuracy);
    t.terminal.type(c.keys);
    increaseAccuracy(t.game);
    EXPECT_EQ(player.intelligenceAccuracy(), c.accuracy);
    EXPECT_EQ(player.treasury(), 10000000);
    EXPECT_EQ(t.terminal.keysLeft(), 0u);
    // A purchase would announce the level reached, so the text that must be absent is built from
    // the case's own accuracy. The cast to int keeps std::to_string from adding decimals.
    EXPECT_THAT(t.terminal.lines(), Not(Contains("Intelligence now at " + std::to_string(static_cast<int>(c.accuracy)) + "%")));
  }
  // Looks at 99 once more: the question does appear, with a 0 it filled in itself, and no cost is
  // shown for it.
  testing::TestGame t;
  t.state.player().setIntelligenceAccuracy(99);
  increaseAccuracy(t.game);
  EXPECT_THAT(t.terminal.lines(), Contains("Increase how many points? 0"));
  EXPECT_THAT(t.terminal.lines(), Not(Contains(HasSubstr("Increase would cost"))));
}

// The limit is the same as for buying commodities. One dollar beyond 20,000,000 of debt refuses
// the command before the treasury or the level is shown, and no key is read.
TEST(IncreaseAccuracy, RefusedBeyondTheDebtLimit) {
  testing::TestGame t;
  t.state.player().setTreasury(-20000001);
  increaseAccuracy(t.game);
  EXPECT_EQ(t.terminal.lines(),
            (std::vector<std::string>{"You have a debt in excess of $20,000,000. You cannot buy anymore.", ""}));
}

// ---- the frame of the spy reports ----

struct SpyCommand {
  const char* what;
  // The five reports share this signature, so one loop can test what they have in common: the
  // nation question, the monthly allowance and the refusal when it is used up.
  void (*command)(Game&);
  const char* start;
};

const SpyCommand kSpyCommands[] = {
    {"C", interceptCommunications, "Intercept communications of "},
    {"D", spyOnDomesticStatus, "Spy on domestic status of "},
    {"E", spyOnEconomics, "Spy on economics of "},
    {"M", spyOnMilitary, "Spy on military of "},
    {"N", spyOnNuclearForces, "Spy on nuclear forces of "},
};

// The allowance starts at 5 and is charged only after a nation has been chosen, so q costs
// nothing. No random number has been drawn by then either.
TEST(SpyReports, AnAbortedReportLeavesTheAllowance) {
  for (const SpyCommand& c : kSpyCommands) {
    SCOPED_TRACE(c.what);
    testing::TestGame t;
    t.terminal.typeLine("q");
    c.command(t.game);
    EXPECT_EQ(t.state.player().spyOperationsLeft(), 5);
    EXPECT_EQ(t.terminal.lines()[0], std::string(c.start) + "what nation? [? for list, Q aborts] q");
    EXPECT_TRUE(t.random.calls.empty());
  }
}

// No key is queued, because the refusal has to come before the nation question. The count stays at
// 0 and does not turn negative.
TEST(SpyReports, NoneLeftIsTooRisky) {
  for (const SpyCommand& c : kSpyCommands) {
    SCOPED_TRACE(c.what);
    testing::TestGame t;
    t.state.player().setSpyOperationsLeft(0);
    c.command(t.game);
    EXPECT_EQ(t.terminal.lines(), (std::vector<std::string>{"Too risky to spy any more this month.", ""}));
    EXPECT_EQ(t.state.player().spyOperationsLeft(), 0);
  }
}

TEST(SpyReports, TheOwnNationCannotBeSpiedOn) {
  testing::TestGame t;
  t.state.player().setIntelligenceAccuracy(99);
  // The player's own nation is refused by number and by name, and the question waits for another
  // answer until 2 is accepted. The two refusals are not charged: the allowance goes from 5 to 4
  // for the one report made.
  t.terminal.typeLine("1");
  t.terminal.typeLine("NationA");
  t.terminal.typeLine("2");
  // Six figures follow, the five kinds of nuclear forces and the defense.
  pushExact(t.random, 6);
  spyOnNuclearForces(t.game);
  EXPECT_EQ(t.state.player().spyOperationsLeft(), 4);
  EXPECT_THAT(t.terminal.lines(), Contains("Defense:  0%"));
}

// ---- C ----

TEST(InterceptCommunications, ShowsEachWaitingMessageReadableByAccuracyAndLeavesThem) {
  testing::TestGame t;
  GameState& s = t.state;
  // A character is shown when its draw, out of 110 values from 0 to 109, lies below the accuracy;
  // otherwise an underscore takes its place. At 50 a draw of 49 shows the character and 50 hides
  // it. Since the draws reach beyond 99, even the top accuracy leaves 11 values, 99 to 109, that
  // hide a character.
  s.player().setIntelligenceAccuracy(50);
  sendMessage(s, "Hi", 3, 2);
  // Addressed to nation 4, so it is passed over and uses no draws. The five queued ones belong to
  // the two characters of Hi and the three of Yo!.
  sendMessage(s, "Not for B", 3, 4);
  // Without a sender no Message from line is printed, which is why Yo_ follows H_ directly in the
  // expected lines.
  sendMessage(s, "Yo!", kNoSender, 2);
  t.terminal.typeLine("2");
  for (double d : {10, 50}) t.random.push(d);       // "H" read, "i" not (50 is not above 50)
  for (double d : {0, 49, 109}) t.random.push(d);   // "Y", "o", not "!"
  interceptCommunications(t.game);
  EXPECT_EQ(linesFrom(t.terminal, "Message from NationC:"),
            (std::vector<std::string>{"Message from NationC:", "H_", "Yo_", ""}));
  for (const testing::ScriptedRandom::Call& call : t.random.calls) EXPECT_EQ(call.n, 110);
  EXPECT_EQ(t.random.left(), 0u);
  std::vector<MessageRecord> messages = readMessages(s);
  // Intercepting only reads: all three messages are still in the store, and the two that were
  // shown keep their recipient.
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].recipient(), 2);
  EXPECT_EQ(messages[2].recipient(), 2);
  EXPECT_EQ(s.player().spyOperationsLeft(), 4);
}

// The store is read a block of records at a time: a store of many blocks
// shows every message for the target, in file order.
TEST(InterceptCommunications, AStoreOfManyBlocksShowsEveryMessageInFileOrder) {
  testing::TestGame t;
  t.state.player().setIntelligenceAccuracy(99);
  std::vector<std::string> expected;
  // Every third message, from m0 to m1197, goes to nation 2, 400 in all. The others go to nation 4
  // and must neither show nor use a draw. As the texts differ, a message lost, doubled or out of
  // order changes the result.
  for (int i = 0; i < 1200; ++i) {
    const std::string text = "m" + std::to_string(i);
    testing::appendRawMessage(t.state, text, 3, i % 3 == 0 ? 2 : 4);
    if (i % 3 != 0) continue;
    expected.push_back(text);
    for (std::size_t c = 0; c < text.size(); ++c) t.random.push(0);
  }
  t.terminal.typeLine("2");
  interceptCommunications(t.game);
  std::vector<std::string> shown;
  // The small m picks out the message texts alone, since the heading Message from begins with a
  // capital.
  for (const std::string& line : t.terminal.lines())
    if (line.starts_with("m")) shown.push_back(line);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(t.random.left(), 0u);
}

// A report that finds nothing still uses up one operation, 5 - 1 = 4, unlike one aborted at the
// question.
TEST(InterceptCommunications, NothingWaiting) {
  testing::TestGame t;
  sendMessage(t.state, "For D", 3, 4);
  t.terminal.typeLine("2");
  interceptCommunications(t.game);
  EXPECT_EQ(t.terminal.lines()[1], "No messages found.");
  EXPECT_EQ(t.state.player().spyOperationsLeft(), 4);
}

TEST(InterceptCommunications, AMissingMessageStoreStopsTheProgram) {
  testing::TestGame t;
  std::filesystem::remove(t.state.file(kMessagesFile));
  t.terminal.typeLine("2");
  // The allowance is still 5 after the exception, so the operation is not charged before the store
  // has been read.
  EXPECT_THROW(interceptCommunications(t.game), RuntimeError);
  EXPECT_EQ(t.state.player().spyOperationsLeft(), 5);
}

// ---- D, E, M, N ----

TEST(SpyOnDomesticStatus, MoodsAreJudgedAgainstTheRichestNation) {
  testing::TestGame t;
  GameState& s = t.state;
  s.player().setIntelligenceAccuracy(99);
  // Each region is worth 3,550,000; four of them and 10,000,000 make
  // 24,200,000, 4,840,000 a region (with one more in the divisor).
  // NationT at 7,000,000 a region is the richest; NationB at 4,900,000 is
  // 0.7 of it, which gives no bonus: unrest 20 - 5 - 10 = 5, "Restless".
  // Against the average of all twenty it would be about 0.99: "Happy".
  s.nation(20).setTreasury(35000000 - 14200000);
  s.nation(2).setTreasury(24500000 - 14200000);
  // A tank counts as 25 in the rebel strength, so 100 troops and 2 tanks show as 100 + 2 x 25 =
  // 150.
  s.region(6).setRebelForce(kTroops, 100);
  s.region(6).setRebelForce(kTanks, 2);
  t.terminal.typeLine("2");
  // Three figures for each of four regions (men, women and kids, rebels) and two for the nation
  // (military population, treasury) make 14 estimates. The mood uses no draw.
  pushExact(t.random, 4 * 3 + 2);
  spyOnDomesticStatus(t.game);
  EXPECT_EQ(linesFrom(t.terminal, "NationB controlls the following regions:"),
            (std::vector<std::string>{
                "NationB controlls the following regions:",
                "                   Region( #)      Men   Women&Kids   Rebel strength     People",
                "                   ==========      ===   ==========   ==============     ======",
                "                  Region5( 5)   30,000       60,000                0   Restless",
                "                  Region6( 6)   30,000       60,000              150   Restless",
                "                  Region7( 7)   30,000       60,000                0   Restless",
                "                  Region8( 8)   30,000       60,000                0   Restless",
                "",
                "Military population:  10,000",
                "Treasury:  $10,300,000",
                "",
            }));
  EXPECT_EQ(t.random.left(), 0u);
  EXPECT_EQ(s.player().spyOperationsLeft(), 4);
}

TEST(SpyOnDomesticStatus, ANationWithoutRegions) {
  testing::TestGame t;
  GameState& s = t.state;
  s.player().setIntelligenceAccuracy(99);
  // All of NationB's regions go to nation 3. The table and its headings are then left out, and
  // just the two national figures are estimated.
  for (int r = 5; r <= 8; ++r) s.region(r).setOwner(3);
  t.terminal.typeLine("2");
  pushExact(t.random, 2);
  spyOnDomesticStatus(t.game);
  EXPECT_EQ(linesFrom(t.terminal, "NationB controls no regions."),
            (std::vector<std::string>{"NationB controls no regions.", "Military population:  10,000",
                                      "Treasury:  $10,000,000", ""}));
}

TEST(SpyOnEconomics, DevelopmentAndTheEconomicViewAsEstimates) {
  testing::TestGame t;
  GameState& s = t.state;
  s.player().setIntelligenceAccuracy(99);
  for (int r = 6; r <= 8; ++r) s.region(r).setOwner(3);  // NationB keeps Region5
  s.region(5).setDevelopment(kEnergy, 25);
  NationRecord& b = s.nation(2);
  b.setExportImportLevel(kMetals, 300);
  b.setExportImportLevel(kIndustry, -40);
  b.setAskingPrice(kTechnology, 1234567);
  t.terminal.typeLine("2");
  // Six development figures for the one region left, then four for each of the six commodities:
  // domestic, trade, monthly level and price. Export and import come from one signed level, +300
  // or -40, and so share an estimate, although the table shows five columns.
  pushExact(t.random, 6 + 6 * 4);
  spyOnEconomics(t.game);
  EXPECT_EQ(linesFrom(t.terminal, "NationB controls the following regions:"),
            (std::vector<std::string>{
                "NationB controls the following regions:",
                "                                         [Development]",
                "                   Region( #)   AGR   ENE   MET   NON   IND   TEC",
                "                   ==========   ===   ===   ===   ===   ===   ===",
                "                  Region5( 5)    10    25    10    10    10    10",
                "",
                "                [Stockpiles]     [Monthly levels]",
                "  Commodity   Domestic   Trade   Export   Import   ExIm Price",
                "  =========   ========   =====   ======   ======   ==========",
                "Agriculture       1000     100        0        0          100",
                "     Energy       1000     100        0        0          100",
                "     Metals       1000     100      300        0          100",
                "  Nonmetals       1000     100        0        0          100",
                "   Industry       1000     100        0       40          100",
                " Technology       1000     100        0        0    1,234,567",
                "",
            }));
  EXPECT_EQ(t.random.left(), 0u);
}

TEST(SpyOnMilitary, FiguresAreBlurredByTheAccuracy) {
  testing::TestGame t;
  t.state.player().setIntelligenceAccuracy(60);  // off by 0..39 %
  t.terminal.typeLine("2");
  // In each pair the first number gives the direction, up below 0.5 and down from 0.5 on, and the
  // second the percentage. The total strength has a pair of its own and is blurred from the true
  // 15,000, so 15,000 x 0.8 = 12,000 need not agree with the four figures printed above it.
  const double draws[] = {
      0.2, 10,   // troops 10,000 up 10 %
      0.5, 39,   // tanks 100 down 39 %
      0.9, 0,    // planes exact
      0.49, 25,  // ships 20 up 25 %
      0.7, 20,   // strength 10,000 + 2,500 + 2,500 = 15,000 down 20 %
  };
  for (double d : draws) t.random.push(d);
  spyOnMilitary(t.game);
  EXPECT_EQ(linesFrom(t.terminal, "troops:  11,000"),
            (std::vector<std::string>{"troops:  11,000", "tanks:  61", "planes:  50", "ships:  25",
                                      "Total strength:  12,000", ""}));
  // The first call is the direction draw. The percentage draw behind it has 100 - 60 = 40 possible
  // values, 0 to 39.
  EXPECT_EQ(t.random.calls[1].n, 40);
  EXPECT_EQ(t.state.player().spyOperationsLeft(), 4);
}

TEST(SpyOnNuclearForces, FiveKindsAndTheDefense) {
  testing::TestGame t;
  t.state.player().setIntelligenceAccuracy(99);
  NationRecord& b = t.state.nation(2);
  b.setNuclearForce(kMxSilos, 12);
  b.setNuclearForce(kSpacePlatforms, 3);
  b.setNuclearDefense(45);
  t.terminal.typeLine("2");
  // Kinds that stand at 0 are estimated and printed like the others, so six pairs are needed
  // although just three values were set.
  pushExact(t.random, 6);
  spyOnNuclearForces(t.game);
  EXPECT_EQ(linesFrom(t.terminal, "Minuteman silos:  0"),
            (std::vector<std::string>{"Minuteman silos:  0", "MX silos:  12", "submarines:  0", "bombers:  0",
                                      "space platforms:  3", "Defense:  45%", ""}));
}

// ---- A ----

struct AidCase {
  const char* what;
  const char* covertKey;
  // Empty for an open gift, since a draw is made only after a yes to the covert question. A draw
  // below the accuracy uncovers the gift.
  std::vector<double> draws;
  bool news;
  // Differs from news in the open case: the gift is public, but there was nothing to uncover.
  bool uncoveredLine;
};

const AidCase kAidCases[] = {
    // an open gift is always news and draws nothing
    {"open", "n", {}, true, false},
    // covert, drawn 49 below accuracy 50: uncovered
    {"uncovered", "y", {49}, true, true},
    // covert, drawn 50: stays secret
    {"secret", "y", {50}, false, false},
};

TEST(SendMonetaryAid, MovesTheMoneyAndAlwaysSendsTheMessage) {
  for (const AidCase& c : kAidCases) {
    SCOPED_TRACE(c.what);
    testing::TestGame t;
    GameState& s = t.state;
    t.terminal.typeLine("2");
    t.terminal.typeLine("1500000");
    t.terminal.type(c.covertKey);
    for (double d : c.draws) t.random.push(d);
    sendMonetaryAid(t.game);
    EXPECT_EQ(s.player().treasury(), 8500000);
    EXPECT_EQ(s.nation(2).treasury(), 11500000);
    std::vector<std::string> news = testing::newsLines(s);
    EXPECT_EQ(news.back() == "* NationA sent economic aid to NationB.", c.news);
    // A new game already has two news lines, so 3 means that this gift added one. When the gift
    // stays secret, the last line is one of those two.
    EXPECT_EQ(news.size(), c.news ? 3u : 2u);
    bool uncoveredLine = false;
    for (const std::string& line : t.terminal.lines())
      if (line == "Covert operations uncovered!") uncoveredLine = true;
    EXPECT_EQ(uncoveredLine, c.uncoveredLine);
    std::vector<MessageRecord> messages = readMessages(s);
    ASSERT_EQ(messages.size(), 1u);
    // The receiver gets this message in all three cases, even when the aid stays secret from the
    // news. The text names NationA although the record carries no sender.
    EXPECT_EQ(messages[0].text(), "NationA sent you $1,500,000");
    EXPECT_EQ(messages[0].sender(), kNoSender);
    EXPECT_EQ(messages[0].recipient(), 2);
    EXPECT_EQ(t.random.left(), 0u);
  }
}

TEST(SendMonetaryAid, RefusedWhenInDebtAndLimitedToTheTreasury) {
  testing::TestGame t;
  // A treasury of exactly 0 is already treated as debt, and the command ends before it asks for a
  // nation.
  t.state.player().setTreasury(0);
  sendMonetaryAid(t.game);
  EXPECT_EQ(t.terminal.lines(), (std::vector<std::string>{"You are in debt", ""}));

  testing::TestGame u;
  u.terminal.typeLine("2");
  // One dollar more than the treasury holds is refused with the range. The q then leaves the
  // command with no money moved and no message sent.
  u.terminal.typeLine("10000001");
  u.terminal.typeLine("q");
  sendMonetaryAid(u.game);
  EXPECT_THAT(u.terminal.text, HasSubstr("Numbers from 0 to 10,000,000 only (Q aborts):  "));
  EXPECT_EQ(u.state.player().treasury(), 10000000);
  EXPECT_TRUE(readMessages(u.state).empty());
}

TEST(SendMonetaryAid, OnlyToNationsAtLeastNeutral) {
  testing::TestGame t;
  // What counts is the receiver's posture toward the player, so it is set in nation 2's record.
  // The 2 is refused, 3 is accepted, and 5 is then the amount, which makes 10,000,005.
  t.state.nation(2).setRelation(1, 'H');
  t.terminal.typeLine("2");
  t.terminal.typeLine("3");
  t.terminal.typeLine("5");
  t.terminal.type("n");
  sendMonetaryAid(t.game);
  EXPECT_EQ(t.state.nation(2).treasury(), 10000000);
  EXPECT_EQ(t.state.nation(3).treasury(), 10000005);
}

// ---- S ----

TEST(SendArmsToRebels, ZeroTroopsEndsTheCommandAtOnce) {
  testing::TestGame t;
  // Here the player's own posture toward the region's owner counts, the opposite direction to
  // monetary aid. Region 6 belongs to nation 2.
  t.state.player().setRelation(2, 'H');
  t.terminal.typeLine("6");
  // A 0 for troops skips the other three kinds and the covert question as well, so no key is
  // needed for them and the news keeps its two lines.
  t.terminal.typeLine("0");
  sendArmsToRebels(t.game);
  EXPECT_EQ(linesFrom(t.terminal, "Rebels currently have 0 troops"),
            (std::vector<std::string>{"Rebels currently have 0 troops", "You currently have 10,000 troops",
                                      "Send how many troops? 0", ""}));
  EXPECT_EQ(testing::newsLines(t.state).size(), 2u);
}

TEST(SendArmsToRebels, QLeavesWhatWasSentUnreported) {
  testing::TestGame t;
  t.state.player().setRelation(2, 'W');
  t.terminal.typeLine("6");
  t.terminal.typeLine("400");
  // The q answers the tanks question. The 400 troops have already been moved and stay with the
  // rebels, but the covert question and the news come after the last kind and are not reached.
  t.terminal.typeLine("q");
  sendArmsToRebels(t.game);
  EXPECT_EQ(t.state.region(6).rebelForce(kTroops), 400);
  EXPECT_EQ(t.state.player().troops(), 9600);
  EXPECT_THAT(t.terminal.lines(), Not(Contains(HasSubstr("planes"))));
  EXPECT_EQ(testing::newsLines(t.state).size(), 2u);
}

struct ArmsCase {
  const char* what;
  const char* covertKey;
  std::vector<double> draws;
  bool news;
  bool uncoveredLine;
};

const ArmsCase kArmsCases[] = {
    // open: always news
    {"open", "n", {}, true, false},
    // covert, 49 is below accuracy 50: uncovered
    {"uncovered", "y", {49}, true, true},
    // covert, 50 is not below 50: nothing more happens
    {"secret", "y", {50}, false, false},
};

TEST(SendArmsToRebels, AllFourKindsThenTheCovertRule) {
  for (const ArmsCase& c : kArmsCases) {
    SCOPED_TRACE(c.what);
    testing::TestGame t;
    GameState& s = t.state;
    s.player().setRelation(2, 'H');
    s.region(6).setRebelForce(kTanks, 3);
    t.terminal.typeLine("6");
    // Troops, tanks, planes and ships, in this order. The four amounts differ, so a mix-up between
    // two kinds would show in the checks below.
    for (const char* n : {"1000", "10", "5", "2"}) t.terminal.typeLine(n);
    t.terminal.type(c.covertKey);
    for (double d : c.draws) t.random.push(d);
    sendArmsToRebels(t.game);
    const RegionRecord& region = s.region(6);
    EXPECT_EQ(region.rebelForce(kTroops), 1000);
    EXPECT_EQ(region.rebelForce(kTanks), 13);
    EXPECT_EQ(region.rebelForce(kPlanes), 5);
    EXPECT_EQ(region.rebelForce(kShips), 2);
    EXPECT_EQ(s.player().force(kTanks), 90);
    EXPECT_EQ(s.player().force(kShips), 18);
    // The rebels' count is printed before the arms are sent, so the screen shows the 3 tanks and
    // not the 3 + 10 = 13 stored afterwards.
    EXPECT_THAT(t.terminal.lines(), Contains("Rebels currently have 13 tanks").Times(0));
    EXPECT_THAT(t.terminal.lines(), Contains("Rebels currently have 3 tanks"));
    std::vector<std::string> news = testing::newsLines(s);
    EXPECT_EQ(news.back() == "* NationA sent military aid to rebels in Region6.", c.news);
    bool uncoveredLine = false;
    for (const std::string& line : t.terminal.lines())
      if (line == "Covert operations uncovered!") uncoveredLine = true;
    EXPECT_EQ(uncoveredLine, c.uncoveredLine);
    EXPECT_EQ(t.random.left(), 0u);
  }
}

TEST(SendArmsToRebels, OnlyRegionsOfNationsTheCallerIsHostileTo) {
  testing::TestGame t;
  // No key is queued. The player is neither hostile to nor at war with anybody in a new game, so
  // no region can be offered and the command ends before its question.
  sendArmsToRebels(t.game);
  EXPECT_EQ(t.terminal.lines(),
            (std::vector<std::string>{"You are not at war with or hostile to any other nation.", ""}));
}

// ---- the department menu ----

TEST(IntelligenceDepartment, ThePromptFollowsTheAccuracy) {
  testing::TestGame t;
  t.state.player().setIntelligenceAccuracy(40);
  t.terminal.type("?");
  // Two points from 40 cost 40,000 + 41,000 = 81,000 dollars. The prompt takes the accuracy from
  // the player's record each time it is printed, so it reads 42% from here on.
  t.terminal.type("i");
  t.terminal.typeLine("2");
  t.terminal.type("y");
  t.terminal.type("hq");
  runIntelligenceDepartment(t.game);
  std::vector<std::string> lines = t.terminal.lines();
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 12),
            (std::vector<std::string>{
                "",
                "Intelligence (40%) command [A,C,D,E,H,I,M,N,Q,S,?] ?",
                "    monetary [A]id",
                "    [C]ommunications",
                "    [D]omestic intelligence",
                "    [E]conomic intelligence",
                "    [H]elp",
                "    [I]ncrease accuracy",
                "    [M]ilitary intelligence",
                "    [N]uclear intelligence",
                "    [Q]uit",
                "    [S]end arms to rebels in hostile region",
            }));
  EXPECT_THAT(lines, Contains("Intelligence (42%) command [A,C,D,E,H,I,M,N,Q,S,?] H"));
  EXPECT_THAT(lines, Contains("Intelligence (42%) command [A,C,D,E,H,I,M,N,Q,S,?] Q"));
  EXPECT_EQ(t.terminal.filesShown, std::vector<std::string>{"HELPI"});
  // The screen is cleared once, although the prompt is printed four times, for ?, I, H and Q.
  EXPECT_EQ(t.terminal.clears, 1);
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
  // Changes the state before the command starts. A plain function pointer is enough, because the
  // lambdas in the table capture nothing.
  void (*setUp)(GameState&);
  void (*command)(Game&);
  const char* keys;
  std::vector<double> draws;
  // Compared with the terminal's complete output, so a colour change or a line ending that differs
  // makes the case fail.
  const char* output;
};

// Accuracy 99: every estimate exact, drawn as a sign and a 0.
void exactSpy(GameState& s) { s.player().setIntelligenceAccuracy(99); }

// Where a case queues only zeros, the direction draw means up and not down, which makes no
// difference to a change of 0 percent. In the domestic case NationB has one region, and by the
// measure of the moods test (3,550,000 + 10,000,000) / 2 = 6,775,000 puts it ahead of the other
// nations, hence Happy. In the increase case two points from 50 cost 50 + 51 = 101 thousand, which
// leaves $9,899,000.
const TranscriptCase kTranscripts[] = {
    // the menu: cleared screen, the accuracy in the red prompt, list lines
    {"menu", [](GameState&) {}, runIntelligenceDepartment, "?q", {},
     "{clear}\r{c7}\n"
     "{c4}Intelligence (50%) command [A,C,D,E,H,I,M,N,Q,S,?] {c7}?\r{c7}\n"
     "    monetary [A]id\r\n"
     "    [C]ommunications\r\n"
     "    [D]omestic intelligence\r\n"
     "    [E]conomic intelligence\r\n"
     "    [H]elp\r\n"
     "    [I]ncrease accuracy\r\n"
     "    [M]ilitary intelligence\r\n"
     "    [N]uclear intelligence\r\n"
     "    [Q]uit\r\n"
     "    [S]end arms to rebels in hostile region\r\n"
     "\r{c7}\n"
     "{c4}Intelligence (50%) command [A,C,D,E,H,I,M,N,Q,S,?] {c7}Q\r{c7}\n"},
    // C: one message with a sender, read at accuracy 50
    {"intercept", [](GameState& s) { sendMessage(s, "Hi", 3, 2); }, interceptCommunications, "2\r", {10, 50},
     "{c7}Intercept communications of what nation? [? for list, Q aborts] 2\r{c7}\n"
     "Message from NationC:\r{c7}\n"
     "H_\r{c7}\n"},
    // D: NationB keeps Region5 only
    {"domestic", [](GameState& s) { exactSpy(s); for (int r = 6; r <= 8; ++r) s.region(r).setOwner(3); },
     spyOnDomesticStatus, "2\r", {0.5, 0, 0.5, 0, 0.5, 0, 0.5, 0, 0.5, 0},
     "{c7}Spy on domestic status of what nation? [? for list, Q aborts] 2\r{c7}\n"
     "NationB controlls the following regions:\r{c7}\n"
     "                   Region( #)      Men   Women&Kids   Rebel strength     People\r{c7}\n"
     "                   ==========      ===   ==========   ==============     ======\r{c7}\n"
     "                  Region5( 5)   30,000       60,000                0      Happy\r{c7}\n"
     "\r{c7}\n"
     "Military population:  10,000\r{c7}\n"
     "Treasury:  $10,000,000\r{c7}\n"},
    // E: NationB keeps Region5 only
    {"economics", [](GameState& s) { exactSpy(s); for (int r = 6; r <= 8; ++r) s.region(r).setOwner(3); },
     spyOnEconomics, "2\r", std::vector<double>(2 * (6 + 6 * 4), 0),
     "{c7}Spy on economics of what nation? [? for list, Q aborts] 2\r{c7}\n"
     "NationB controls the following regions:\r{c7}\n"
     "                                         [Development]\r\n"
     "                   Region( #)   AGR   ENE   MET   NON   IND   TEC\r\n"
     "                   ==========   ===   ===   ===   ===   ===   ===\r\n"
     "                  Region5( 5)    10    10    10    10    10    10\r\n"
     "\r{c7}\n"
     "                [Stockpiles]     [Monthly levels]\r\n"
     "  Commodity   Domestic   Trade   Export   Import   ExIm Price\r\n"
     "  =========   ========   =====   ======   ======   ==========\r\n"
     "Agriculture       1000     100        0        0          100\r\n"
     "     Energy       1000     100        0        0          100\r\n"
     "     Metals       1000     100        0        0          100\r\n"
     "  Nonmetals       1000     100        0        0          100\r\n"
     "   Industry       1000     100        0        0          100\r\n"
     " Technology       1000     100        0        0          100\r\n"},
    // M
    {"military", exactSpy, spyOnMilitary, "2\r", std::vector<double>(2 * 5, 0),
     "{c7}Spy on military of what nation? [? for list, Q aborts] 2\r{c7}\n"
     "troops:  10,000\r{c7}\n"
     "tanks:  100\r{c7}\n"
     "planes:  50\r{c7}\n"
     "ships:  20\r{c7}\n"
     "Total strength:  15,000\r{c7}\n"},
    // N
    {"nuclear", exactSpy, spyOnNuclearForces, "2\r", std::vector<double>(2 * 6, 0),
     "{c7}Spy on nuclear forces of what nation? [? for list, Q aborts] 2\r{c7}\n"
     "Minuteman silos:  0\r{c7}\n"
     "MX silos:  0\r{c7}\n"
     "submarines:  0\r{c7}\n"
     "bombers:  0\r{c7}\n"
     "space platforms:  0\r{c7}\n"
     "Defense:  0%\r{c7}\n"},
    // I: two points from 50
    {"increase", [](GameState&) {}, increaseAccuracy, "2\ry", {},
     "You have $10,000,000.\r{c7}\n"
     "Intelligence is currently at 50% accuracy.\r{c7}\n"
     "{c7}Increase how many points? 2\r{c7}\n"
     "Increase would cost $101,000.\r{c7}\n"
     "{c7}Do it? {c3}Yes\r{c7}\n"
     "Intelligence now at 52%\r{c7}\n"
     "You have $9,899,000.\r{c7}\n"},
    // A: covert and uncovered (drawn 10, below 50)
    {"aid", [](GameState&) {}, sendMonetaryAid, "2\r1000\ry", {10},
     "You have $10,000,000.\r{c7}\n"
     "{c7}Send money to what nation? [? for list, Q aborts] 2\r{c7}\n"
     "{c7}Send how much? 1000\r{c7}\n"
     "{c7}Send aid covertly?{c3}Yes\r{c7}\n"
     "Covert operations uncovered!\r{c7}\n"},
    // S: one of each kind, open
    {"arms", [](GameState& s) { s.player().setRelation(2, 'H'); }, sendArmsToRebels, "5\r1\r1\r1\r1\rn", {},
     "{c7}Send arms to rebels in what region? [? for list, Q aborts] 5\r{c7}\n"
     "Rebels currently have 0 troops\r{c7}\n"
     "You currently have 10,000 troops\r{c7}\n"
     "{c7}Send how many troops? 1\r{c7}\n"
     "Rebels currently have 0 tanks\r{c7}\n"
     "You currently have 100 tanks\r{c7}\n"
     "{c7}Send how many tanks? 1\r{c7}\n"
     "Rebels currently have 0 planes\r{c7}\n"
     "You currently have 50 planes\r{c7}\n"
     "{c7}Send how many planes? 1\r{c7}\n"
     "Rebels currently have 0 ships\r{c7}\n"
     "You currently have 20 ships\r{c7}\n"
     "{c7}Send how many ships? 1\r{c7}\n"
     "{c7}Send aid covertly?{c3}No\r{c7}\n"},
};

TEST(IntelligenceTranscripts, EachCommandSendsExactlyThis) {
  for (const TranscriptCase& c : kTranscripts) {
    SCOPED_TRACE(c.what);
    testing::TestGame t;
    c.setUp(t.state);
    t.terminal.type(c.keys);
    for (double d : c.draws) t.random.push(d);
    c.command(t.game);
    EXPECT_EQ(t.terminal.output, c.output);
    EXPECT_EQ(t.terminal.keysLeft(), 0u);
    // Equal output is not enough: a command that drew one number fewer than the case lists would
    // print the same text and still fail here.
    EXPECT_EQ(t.random.left(), 0u);
  }
}

}  // namespace
}  // namespace realm
