/*
 * Plays the economy department on a scripted terminal and checks the screen lines, the nations'
 * records and the messages left behind. Each test builds a fresh game, changes the few values it
 * needs and hands a key string to run, which drives the department from its menu until Q leaves
 * it. Expected numbers lean on the fixture's starting values: nation 1 is the player with
 * 10,000,000, and a commodity starts at 1000 units at home, 100 for trade and a price of 100. The
 * command's own exchange is then cut out of the transcript, with or without its colours.
 */
#include "departments/civil/economy.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "departments/marked_lines.hpp"
#include "support/fixture.hpp"
#include "world/side_stores.hpp"

namespace realm {
namespace {

using Lines = std::vector<std::string>;

const std::string kPrompt = "Economic option [B,E,G,H,I,O,P,Q,V,?] ";
// The table of stocks in debt builds its expected lines from this string during start-up. Objects
// at namespace scope in one source file are initialised in the order of their definitions, so this
// one has to stay above that table.
const std::string kWhich = "which commodity [A,E,M,N,I,T,Q,?] ";

// Runs the department on the keys, which must all be used.
void run(testing::TestGame& t, std::string_view keys) {
  t.terminal.type(keys);
  runEconomyDepartment(t.game);
  // A key left over shows that the dialogue ended sooner than the test supposes, for instance
  // because a command went back to the menu without asking again. Many tests rely on this check to
  // prove that a question was or was not put.
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
}

bool printed(const testing::TestGame& t, const std::string& line) {
  Lines lines = t.terminal.lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines after the menu's first prompt line, up to the last prompt.
Lines commandLines(const testing::TestGame& t) {
  Lines lines = t.terminal.lines();
  // Dropped in front are the blank line and the prompt with the command's key; dropped at the end
  // are a blank line, the prompt with Q and the empty rest after the last line feed. The
  // transcript needs at least five lines, or the range would run backwards.
  return Lines(lines.begin() + 2, lines.end() - 3);
}

TEST(EconomyMenu, ListsItsChoicesShowsHelpAndLeavesOnQ) {
  testing::TestGame t;
  run(t, "?hq");
  EXPECT_EQ(t.terminal.filesShown, std::vector<std::string>{"HELPE"});
  EXPECT_EQ(t.terminal.lines(),
            (Lines{"", kPrompt + "?", "    [B]uy commodities", "    [E]xport-Import control",
                   "    send [G]oods to friendly nation", "    [H]elp", "    [I]ncrease development levels",
                   "    [O]rganize domestic and trade stockpiles", "    [P]rices", "    [Q]uit to main menu",
                   "    [V]iew national economic status", "", kPrompt + "H", "", kPrompt + "Q", ""}));
}

TEST(BuyCommodities, DiscountByTheSellersPosture) {
  struct Case {
    char posture;  // the seller's posture toward the buyer
    double cost;   // of 10 units at 1,000 asked
  };
  // A Friendly seller takes off a tenth and an Allied one a fifth: 10 x 1,000 = 10,000 becomes
  // 9,000 or 8,000, while a Neutral seller gets the full sum.
  const Case cases[] = {{'F', 9000}, {'A', 8000}, {'N', 10000}};
  for (const Case& c : cases) {
    testing::TestGame t;
    t.state.nation(5).setRelation(1, c.posture);
    t.state.nation(5).setAskingPrice(kEnergy, 1000);
    // Key by key: b buys, e picks Energy, 5 names the seller, 10 is the amount and y agrees. The
    // first q answers the repeated commodity question, the second leaves the menu. Nations and
    // amounts need Enter, single letters do not.
    run(t, "be5\r10\ryqq");
    EXPECT_EQ(t.state.nation(1).treasury(), 10000000 - c.cost) << c.posture;
    EXPECT_EQ(t.state.nation(1).domesticStockpile(kEnergy), 1010);
    EXPECT_EQ(t.state.nation(5).treasury(), 10000000 + c.cost);
    // Goods leave the seller's trade stockpile, 100 - 10 = 90, but arrive in the buyer's domestic
    // one, 1000 + 10 = 1010.
    EXPECT_EQ(t.state.nation(5).tradeStockpile(kEnergy), 90);
    EXPECT_EQ(t.state.nation(5).domesticStockpile(kEnergy), 1000);  // the seller's own goods stay
    EXPECT_EQ(t.state.nation(1).tradeStockpile(kEnergy), 100);
  }
}

// After a deal the command shows the new treasury, 10,000,000 - 9,000 = 9,991,000, and asks for a
// commodity again. A four-digit sum is printed without a comma, as in $9000, and longer ones with
// commas.
TEST(BuyCommodities, ExactExchangeThenTheLoopAsksAgain) {
  testing::TestGame t;
  t.state.nation(5).setRelation(1, 'F');
  t.state.nation(5).setAskingPrice(kEnergy, 1000);
  run(t, "be5\r10\ryqq");
  EXPECT_EQ(commandLines(t),
            (Lines{"You have $10,000,000.", "Buy " + kWhich + "E", "(? for sellers list)",
                   "Buy from what nation? [? for list, Q aborts] 5", "How many units? 10", "Cost would be $9000",
                   "Deal? Yes", "Done.", "You have $9,991,000.", "Buy " + kWhich + "Q"}));
}

TEST(BuyCommodities, DeclinedDealChangesNothing) {
  testing::TestGame t;
  run(t, "bt3\r50\rnqq");
  EXPECT_TRUE(printed(t, "Cost would be $5000"));
  EXPECT_TRUE(printed(t, "No transaction, then."));
  EXPECT_EQ(t.state.nation(1).treasury(), 10000000);
  EXPECT_EQ(t.state.nation(3).tradeStockpile(kTechnology), 100);
  EXPECT_EQ(t.state.nation(1).domesticStockpile(kTechnology), 1000);
}

TEST(BuyCommodities, EmbargoedSellerIsRefusedAndTheLoopGoesOn) {
  testing::TestGame t;
  t.state.nation(9).setEmbargoShips(5, 3);  // a third nation blockades the seller
  // The refusal comes as soon as the seller is named, before an amount is asked, so the keys hold
  // no number. The command then returns to its commodity question and not to the menu, which takes
  // a second q.
  run(t, "ba5\rqq");
  EXPECT_EQ(commandLines(t),
            (Lines{"You have $10,000,000.", "Buy " + kWhich + "A", "(? for sellers list)",
                   "Buy from what nation? [? for list, Q aborts] 5", "Sorry, NationE is currently being embargoed.",
                   "You have $10,000,000.", "Buy " + kWhich + "Q"}));
  EXPECT_EQ(t.state.nation(5).tradeStockpile(kAgriculture), 100);
}

TEST(BuyCommodities, HostileSellerIsNotOffered) {
  testing::TestGame t;
  t.state.nation(5).setRelation(1, 'H');
  // Nation 5 is turned away and the same question takes the 6. Had 5 been accepted, the 6 would
  // have been read as an amount and the second expected line would be absent.
  run(t, "ba5\r6\r0\rnqq");
  EXPECT_TRUE(printed(t, "Buy from what nation? [? for list, Q aborts] 5"));
  EXPECT_TRUE(printed(t, "Buy from what nation? [? for list, Q aborts] 6"));
}

TEST(BuyCommodities, EmptyTradeStockpileAnswersZeroItself) {
  testing::TestGame t;
  t.state.nation(5).setTradeStockpile(kAgriculture, 0);
  // With nothing to sell the range is 0 to 0 and the question fills in the 0 by itself. The keys
  // therefore go straight from the seller to the y at Deal?; a number typed here would reach the
  // wrong question.
  run(t, "ba5\ryqq");
  EXPECT_TRUE(printed(t, "How many units? 0"));
  EXPECT_TRUE(printed(t, "Cost would be $0"));
  EXPECT_EQ(t.state.nation(1).treasury(), 10000000);
}

TEST(BuyCommodities, Intended_BuyingMayDriveTheTreasuryIntoDebt) {
  testing::TestGame t;
  t.state.nation(1).setTreasury(1000);
  t.state.nation(5).setAskingPrice(kMetals, 1000);
  // Ten units at 1,000 from a Neutral seller cost 10,000, so 1,000 becomes -9,000. The money at
  // hand does not limit the amount; the DebtLimit test shows where debt does stop buying.
  run(t, "bm5\r10\ryqq");
  EXPECT_EQ(t.state.nation(1).treasury(), -9000);
  EXPECT_EQ(t.state.nation(1).domesticStockpile(kMetals), 1010);
  Lines lines = commandLines(t);
  EXPECT_EQ(Lines(lines.end() - 3, lines.end()), (Lines{"Done.", "You are $9000 in debt.", "Buy " + kWhich + "Q"}));
}

TEST(EmbargoAgainstThePlayer, StopsBuyingAndSendingGoods) {
  for (const char* command : {"b", "g"}) {
    testing::TestGame t;
    t.state.nation(3).setEmbargoShips(1, 2);
    run(t, std::string(command) + "q");
    EXPECT_EQ(commandLines(t), (Lines{"NationC is embargoing you with 2 ships.",
                                      "You may not trade or carry out attacks until all embargoing ships are destroyed."}))
        << command;
  }
}

TEST(DebtLimit, RefusesBuyingAndDevelopmentBeyondTwentyMillion) {
  struct Case {
    const char* keys;
    double treasury;
    const char* next;  // the line after the command's key, or the debt message
  };
  // The limit itself is still allowed: -20,000,000 goes on to the command's questions, -20,000,001
  // does not. The key strings differ accordingly. A refused command needs only the menu's q, bqq
  // must also leave the commodity question, and an empty Enter leaves the region question.
  const Case cases[] = {
      {"bq", -20000001, "You have a debt in excess of $20,000,000. You cannot buy anymore."},
      {"iq", -20000001, "You have a debt in excess of $20,000,000. You cannot buy anymore."},
      {"bqq", -20000000, "You are $20,000,000 in debt."},
      {"i\rq", -20000000, "Increase development in what region? [? for list, Q aborts] "},
  };
  for (const Case& c : cases) {
    testing::TestGame t;
    t.state.nation(1).setTreasury(c.treasury);
    run(t, c.keys);
    EXPECT_EQ(commandLines(t).front(), c.next) << c.keys << c.treasury;
  }
}

TEST(ExportImportControl, SetsTheLevelAndQKeepsIt) {
  testing::TestGame t;
  t.state.nation(1).setExportImportLevel(kMetals, 77);
  // The q typed as the level for Nonmetals ends the whole command, so the last q is already the
  // menu's. Metals shows that a new level replaces the old one: 77 becomes -500, with no adding
  // up.
  run(t, "em-500\rnq\rq");
  EXPECT_EQ(t.state.nation(1).exportImportLevel(kMetals), -500);
  EXPECT_EQ(t.state.nation(1).exportImportLevel(kNonmetals), 0);
  EXPECT_EQ(commandLines(t),
            (Lines{"Set export-import levels for " + kWhich + "M",
                   "Negative numbers represent import quotas; positive numbers indicate export.",
                   "Import-export level for Metals:  -500", "Set export-import levels for " + kWhich + "N",
                   "Negative numbers represent import quotas; positive numbers indicate export.",
                   "Import-export level for Nonmetals:  q"}));
}

TEST(ExportImportControl, LevelOutsideTheRangeIsAskedAgain) {
  testing::TestGame t;
  // 100000 is the highest level accepted. One more is refused and asked again for the same
  // commodity.
  run(t, "ea100001\r100000\rqq");
  EXPECT_EQ(t.state.nation(1).exportImportLevel(kAgriculture), 100000);
  EXPECT_TRUE(printed(t, "Import-export level for Agriculture:  100001"));
}

TEST(SendGoods, MovesEachCommodityAndSendsTheNotice) {
  testing::TestGame t;
  t.state.nation(2).setRelation(1, 'F');
  // One amount for each of the six commodities, from Agriculture to Technology. After the sixth
  // the command ends by itself, so the q belongs to the menu.
  run(t, "g2\r5\r0\r0\r0\r0\r0\rq");
  EXPECT_EQ(t.state.nation(1).domesticStockpile(kAgriculture), 995);
  EXPECT_EQ(t.state.nation(2).domesticStockpile(kAgriculture), 1005);
  std::vector<MessageRecord> messages = readMessages(t.state);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text(), "NationA sent you Agr: 5/Ene: 0/Met: 0/Non: 0/Ind: 0/Tec: 0");
  // The stored sender is 21 and not the player's 1; it is the text that names NationA.
  EXPECT_EQ(messages[0].sender(), 21);
  EXPECT_EQ(messages[0].recipient(), 2);
  Lines lines = commandLines(t);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 5),
            (Lines{"Send commodities to what nation? [? for list, Q aborts] 2", "You have 1000 units of Agriculture.",
                   "Send how many units? 5", "You have 1000 units of Energy.", "Send how many units? 0"}));
}

TEST(SendGoods, Intended_QAtAnAmountKeepsWhatWasSentAndSendsNoNotice) {
  testing::TestGame t;
  t.state.nation(2).setRelation(1, 'A');
  // Each amount is moved as soon as it is entered, so the q at Metals does not take back the 7 and
  // the 3. The notice is written after the last commodity, a point that an aborted run does not
  // reach.
  run(t, "g2\r7\r3\rq\rq");
  EXPECT_EQ(t.state.nation(2).domesticStockpile(kAgriculture), 1007);
  EXPECT_EQ(t.state.nation(2).domesticStockpile(kEnergy), 1003);
  EXPECT_EQ(t.state.nation(2).domesticStockpile(kMetals), 1000);
  EXPECT_EQ(t.state.nation(1).domesticStockpile(kEnergy), 997);
  EXPECT_TRUE(readMessages(t.state).empty());
}

TEST(SendGoods, OnlyToAlliesAndFriends) {
  testing::TestGame t;  // everybody Neutral
  run(t, "gq");
  EXPECT_EQ(commandLines(t), (Lines{"You have neither allies nor friends."}));
}

TEST(IncreaseDevelopment, CreditsCostTenTimesThePointsWorth) {
  struct Case {
    std::string keys;  // commodity and number of credits
    int commodity;
    double credits, cost;
    const char* costText;
  };
  // One credit costs 1,000,000 for Technology, 250,000 for Agriculture and 800,000 for Industry.
  // The last case takes the treasury from 10,000,000 to -70,000,000.
  const Case cases[] = {
      {"t12", kTechnology, 12, 12000000, "12,000,000"},  // 12 x 1,000,000
      {"a1", kAgriculture, 1, 250000, "250,000"},
      {"i100", kIndustry, 100, 80000000, "80,000,000"},  // the most at once, into debt: no money check
  };
  for (const Case& c : cases) {
    testing::TestGame t;
    // Both q's are used up even in the last case, so the commodity question is put again at
    // -70,000,000. The debt limit is tested when the command starts and not between purchases.
    run(t, "i2\r" + c.keys + "\ryqq");
    EXPECT_EQ(t.state.region(2).credits(c.commodity), c.credits) << c.keys;
    EXPECT_EQ(t.state.nation(1).treasury(), 10000000 - c.cost) << c.keys;
    EXPECT_TRUE(printed(t, std::string("Credits will cost $") + c.costText + ".  Do it? Yes")) << c.keys;
  }
}

TEST(IncreaseDevelopment, ExactExchangeAndWaysToEnd) {
  testing::TestGame t;
  // A yes leads to another commodity question, but 0 credits ends the command, so the single q
  // after it is the menu's. The debt shown in between is 10,000,000 - 12 x 1,000,000 = -2,000,000.
  run(t, "i2\rt12\ryt0\rq");
  EXPECT_EQ(commandLines(t),
            (Lines{"Increase development in what region? [? for list, Q aborts] 2", "Develop " + kWhich + "T",
                   "You have $10,000,000.", "Buy how many credits? 12", "Credits will cost $12,000,000.  Do it? Yes",
                   "Develop " + kWhich + "T", "You are $2,000,000 in debt.", "Buy how many credits? 0"}));
  EXPECT_EQ(t.state.region(2).credits(kTechnology), 12);

  testing::TestGame u;
  run(u, "i3\re5\rnq");  // no ends the command, nothing bought
  EXPECT_EQ(u.state.region(3).credits(kEnergy), 0);
  EXPECT_EQ(u.state.nation(1).treasury(), 10000000);
}

TEST(IncreaseDevelopment, OnlyInTheOwnRegions) {
  testing::TestGame t;
  // Region 5 belongs to another nation and the question is repeated; 4 is accepted and brings up
  // the commodity question. The q with Enter, typed as the number of credits, ends the command.
  run(t, "i5\r4\raq\rq");
  EXPECT_TRUE(printed(t, "Increase development in what region? [? for list, Q aborts] 5"));
  EXPECT_TRUE(printed(t, "Develop " + kWhich + "A"));
}

TEST(OrganizeStockpiles, SplitsTheTotalAndQLeavesBoth) {
  testing::TestGame t;
  t.state.nation(1).setDomesticStockpile(kIndustry, 70);
  t.state.nation(1).setTradeStockpile(kIndustry, 30);
  t.state.nation(1).setDomesticStockpile(kMetals, 55);
  t.state.nation(1).setTradeStockpile(kMetals, 45);
  // Industry has 70 + 30 = 100 units in all, and 40 at home leave 100 - 40 = 60 for trade,
  // whatever the earlier split was. The q at the Metals amount ends the command before either of
  // its stockpiles is written.
  run(t, "oi40\rmq\rq");
  EXPECT_EQ(t.state.nation(1).domesticStockpile(kIndustry), 40);
  EXPECT_EQ(t.state.nation(1).tradeStockpile(kIndustry), 60);
  EXPECT_EQ(t.state.nation(1).domesticStockpile(kMetals), 55);
  EXPECT_EQ(t.state.nation(1).tradeStockpile(kMetals), 45);
  EXPECT_EQ(commandLines(t),
            (Lines{"Organize " + kWhich + "I", "You have 100 units of Industry total.",
                   "Place how many in domestic stockpile? 40", "You have 60 units left in your trade stockpile.",
                   "Organize " + kWhich + "M", "You have 100 units of Metals total.",
                   "Place how many in domestic stockpile? q"}));
}

// A stock in debt, only possible from a damaged file: the player's
// Agriculture (domestic and trade) and NationE's trade Agriculture.
struct StockInDebtCase {
  const char* what;
  double domestic, trade, sellerTrade;
  std::string keys;
  Lines lines;  // the command's lines
  // The player's two stockpiles once the command is over. Organizing keeps the sum: -50 + 20 = 0 +
  // -30.
  double domesticAfter, tradeAfter;
};

// A negative stock leaves nothing to choose from, so its question answers 0 without reading a key.
// That is why each key string holds one amount fewer than there are amount questions.
const StockInDebtCase kStocksInDebt[] = {
    // the Agriculture question answers 0 itself; the other five are asked
    {"send goods", -50, 20, 100, "g2\r0\r0\r0\r0\r0\rq",
     {"Send commodities to what nation? [? for list, Q aborts] 2", "You have -50 units of Agriculture.",
      "Send how many units? 0", "You have 1000 units of Energy.", "Send how many units? 0",
      "You have 1000 units of Metals.", "Send how many units? 0", "You have 1000 units of Nonmetals.",
      "Send how many units? 0", "You have 1000 units of Industry.", "Send how many units? 0",
      "You have 1000 units of Technology.", "Send how many units? 0"},
     -50, 20},
    // nothing is placed in the domestic stockpile, so the trade stockpile
    // holds the whole debt
    {"organize", -50, 20, 100, "oaqq",
     {"Organize " + kWhich + "A", "You have -30 units of Agriculture total.",
      "Place how many in domestic stockpile? 0", "You have -30 units left in your trade stockpile.",
      "Organize " + kWhich + "Q"},
     0, -30},
    // a seller whose trade stock is in debt sells nothing, as an empty one
    {"buy", 1000, 100, -40, "ba5\ryqq",
     {"You have $10,000,000.", "Buy " + kWhich + "A", "(? for sellers list)",
      "Buy from what nation? [? for list, Q aborts] 5", "How many units? 0", "Cost would be $0",
      "Deal? Yes", "Done.", "You have $10,000,000.", "Buy " + kWhich + "Q"},
     1000, 100},
};

TEST(EconomyAmounts, MendedAStockInDebtLetsTheQuestionAnswerZeroItself) {
  for (const StockInDebtCase& c : kStocksInDebt) {
    SCOPED_TRACE(c.what);
    testing::TestGame t;
    NationRecord& player = t.state.nation(1);
    player.setDomesticStockpile(kAgriculture, c.domestic);
    player.setTradeStockpile(kAgriculture, c.trade);
    t.state.nation(5).setTradeStockpile(kAgriculture, c.sellerTrade);
    t.state.nation(2).setRelation(1, 'F');
    run(t, c.keys);
    EXPECT_EQ(commandLines(t), c.lines);
    EXPECT_EQ(player.domesticStockpile(kAgriculture), c.domesticAfter);
    EXPECT_EQ(player.tradeStockpile(kAgriculture), c.tradeAfter);
    // Holds for all three cases because the Agriculture amounts come out as 0: nothing leaves the
    // seller, nothing reaches nation 2 and no money moves.
    EXPECT_EQ(t.state.nation(5).tradeStockpile(kAgriculture), c.sellerTrade);
    EXPECT_EQ(t.state.nation(2).domesticStockpile(kAgriculture), 1000);
    EXPECT_EQ(player.treasury(), 10000000);
  }
}

TEST(Prices, ZeroKeepsTheOldPriceAndThePricesAreShownAgain) {
  testing::TestGame t;
  t.state.nation(1).setAskingPrice(kEnergy, 12345);
  t.state.nation(3).setTradeStockpile(kEnergy, 25000);
  t.state.nation(3).setAskingPrice(kEnergy, 1500000);
  t.state.nation(3).setRelation(1, 'A');  // the list shows prices without discount
  // A 0 at New price? means no change, so 12,345 stays, while 250 replaces the 100 for Technology.
  // After each answer the command starts over with the price lines, until q at its commodity
  // question.
  run(t, "pe0\rt250\rqq");
  EXPECT_EQ(t.state.nation(1).askingPrice(kEnergy), 12345);
  EXPECT_EQ(t.state.nation(1).askingPrice(kTechnology), 250);
  Lines lines = commandLines(t);
  // One round has two price lines, the question, three headings, 19 sellers and the New price?
  // line, 26 in all. Two rounds make 52, and the third stops after its first three lines. So index
  // 25 is the first New price?, 26 opens round two and 52 round three. ASSERT ends the test before
  // a wrong size could send these indexes past the end.
  ASSERT_EQ(lines.size(), 2u * (2 + 1 + 3 + 19 + 1) + 3u);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 8),
            (Lines{"Your asking price ($) AGR:100   ENE:12,345   MET:100   NON:100", "IND:100   TEC:100",
                   "Change price for " + kWhich + "E", "Sellers list for Energy",
                   "                       Nation     Volume     Price/unit",
                   "                       ======     ======     ==========",
                   "                  NationB( 2)        100            100",
                   "                  NationC( 3)     25,000      1,500,000"}));
  EXPECT_EQ(lines[25], "New price? 0");
  EXPECT_EQ(lines[26], "Your asking price ($) AGR:100   ENE:12,345   MET:100   NON:100");  // unchanged
  EXPECT_EQ(lines[52], "Your asking price ($) AGR:100   ENE:12,345   MET:100   NON:100");
  EXPECT_EQ(lines[53], "IND:100   TEC:250");
}

TEST(ViewEconomicStatus, RegionsTotalsAndTheMonthlyLevels) {
  testing::TestGame t;
  NationRecord& me = t.state.nation(1);
  // The level is one signed number shown in two columns: -500 appears as Import 500 and +300 as
  // Export 300, with 0 in the other column.
  me.setExportImportLevel(kAgriculture, -500);
  me.setExportImportLevel(kEnergy, 300);
  me.setDomesticStockpile(kMetals, 1234567);
  me.setAskingPrice(kTechnology, 2000000);
  t.state.region(2).setCredits(kAgriculture, 7);
  // The text 12,345/0 fills its eight-character column and so touches the 10/0 before it. With
  // region 3 handed over below, the Technology total is 10 + 10 + 12,345 = 12,365.
  t.state.region(4).setDevelopment(kTechnology, 12345);
  t.state.region(3).setOwner(5);
  run(t, "vq");
  EXPECT_EQ(commandLines(t), (Lines{
                                 "                                   Development/Credits",
                                 "                   Region( #)     AGR     ENE     MET     NON     IND     TEC",
                                 "                   ==========     ===     ===     ===     ===     ===     ===",
                                 "                  Region1( 1)    10/0    10/0    10/0    10/0    10/0    10/0",
                                 "                  Region2( 2)    10/7    10/0    10/0    10/0    10/0    10/0",
                                 "                  Region4( 4)    10/0    10/0    10/0    10/0    10/012,345/0",
                                 "                       Total:    30/7    30/0    30/0    30/0    30/012,365/0",
                                 "",
                                 "                [Stockpiles]     [Monthly levels]",
                                 "  Commodity   Domestic   Trade   Export   Import   ExIm Price",
                                 "  =========   ========   =====   ======   ======   ==========",
                                 "Agriculture       1000     100        0      500          100",
                                 "     Energy       1000     100      300        0          100",
                                 "     Metals  1,234,567     100        0        0          100",
                                 "  Nonmetals       1000     100        0        0          100",
                                 "   Industry       1000     100        0        0          100",
                                 " Technology       1000     100        0        0    2,000,000",
                             }));
}

// Each command's exchange with its colours and line kinds: everything after
// the first menu prompt line, up to the newline before the next prompt.
TEST(EconomyExchanges, ColoursAndLineKinds) {
  struct Case {
    const char* keys;  // one command, then Q at the menu
    Lines marked;      // "\r{c7}" ends a printed line, "\r" a list line
  };
  const std::string which = "{c4}" + kWhich + "{c7}";
  const Case cases[] = {
      // a Friendly seller asks a tenth less; the deal is declined
      {"be5\r10\rnq",
       {"You have $10,000,000.\r{c7}", "{c4}Buy {c7}" + which + "E\r{c7}", "(? for sellers list)\r{c7}",
        "{c7}Buy from what nation? [? for list, Q aborts] 5\r{c7}", "{c7}How many units? 10\r{c7}",
        "Cost would be $900\r{c7}", "{c7}Deal? {c3}No\r{c7}", "No transaction, then.\r{c7}",
        "You have $10,000,000.\r{c7}", "{c4}Buy {c7}" + which + "Q\r{c7}"}},
      {"em-5\rq",
       {"{c4}Set export-import levels for {c7}" + which + "M\r{c7}",
        "Negative numbers represent import quotas; positive numbers indicate export.\r{c7}",
        "{c7}Import-export level for Metals:  -5\r{c7}", "{c4}Set export-import levels for {c7}" + which + "Q\r{c7}"}},
      // a wrong amount names the range on the same line
      {"g2\rq\r",
       {"{c7}Send commodities to what nation? [? for list, Q aborts] 2\r{c7}",
        "You have 1000 units of Agriculture.\r{c7}", "{c7}Send how many units? q\r{c7}"}},
      {"i2\rt2000\r2\ryt0\r",
       {"{c7}Increase development in what region? [? for list, Q aborts] 2\r{c7}", "{c4}Develop {c7}" + which + "T\r{c7}",
        "You have $10,000,000.\r{c7}",
        "{c7}Buy how many credits? 2000\r{c7}", "{c7}Numbers from 0 to 100 only (Q aborts):  2\r{c7}",
        "{c7}Credits will cost $2,000,000.  Do it? {c3}Yes\r{c7}", "{c4}Develop {c7}" + which + "T\r{c7}",
        "You have $8,000,000.\r{c7}", "{c7}Buy how many credits? 0\r{c7}"}},
      {"on40\rq",
       {"{c4}Organize {c7}" + which + "N\r{c7}", "You have 1100 units of Nonmetals total.\r{c7}",
        "{c7}Place how many in domestic stockpile? 40\r{c7}", "You have 1060 units left in your trade stockpile.\r{c7}",
        "{c4}Organize {c7}" + which + "Q\r{c7}"}},
  };
  for (const Case& c : cases) {
    testing::TestGame t;
    // One set-up serves all the cases: nation 5 sells with a tenth off, 10 x 100 x 0.9 = 900, and
    // nation 2 may be sent goods.
    t.state.nation(5).setRelation(1, 'F');
    t.state.nation(5).setAskingPrice(kEnergy, 100);
    t.state.nation(2).setRelation(1, 'A');
    // Only the menu's q is added here, so the keys in the table have to end their own command.
    run(t, std::string(c.keys) + "q");
    Lines marked = testing::markedLines(t.terminal);
    ASSERT_GE(marked.size(), 5u) << c.keys;
    EXPECT_EQ(Lines(marked.begin() + 2, marked.end() - 3), c.marked) << c.keys;
    EXPECT_EQ(Lines(marked.end() - 3, marked.end()), (Lines{"\r{c7}", "{c4}" + kPrompt + "{c7}Q\r{c7}", ""}))
        << c.keys;
    EXPECT_EQ(t.terminal.listLines, 0) << c.keys;
  }
}

TEST(Prices, AskingPricesArePrintedLinesAndTheSellersListListLines) {
  testing::TestGame t;
  run(t, "pe0\rqq");
  Lines marked = testing::markedLines(t.terminal);
  // Blank line and menu prompt, two price lines, the question, three headings, 19 sellers and New
  // price?, then the next round's three lines and the closing three. That puts the first seller at
  // index 8 and New price? at 27.
  ASSERT_EQ(marked.size(), 2u + 2 + 1 + 3 + 19 + 1 + 3 + 3);
  EXPECT_EQ(Lines(marked.begin() + 2, marked.begin() + 8),
            (Lines{"Your asking price ($) AGR:100   ENE:100   MET:100   NON:100\r{c7}", "IND:100   TEC:100\r{c7}",
                   "{c4}Change price for {c7}{c4}" + kWhich + "{c7}E\r{c7}", "Sellers list for Energy\r",
                   "                       Nation     Volume     Price/unit\r",
                   "                       ======     ======     ==========\r"}));
  EXPECT_EQ(marked[8], "                  NationB( 2)        100            100\r");
  EXPECT_EQ(marked[27], "{c7}New price? 0\r{c7}");
  EXPECT_EQ(t.terminal.listLines, 3 + 19);
}

TEST(ViewEconomicStatus, EveryLineIsAListLineButTheBlankOne) {
  testing::TestGame t;
  run(t, "vq");
  Lines marked = testing::markedLines(t.terminal);
  // Blank line and prompt, three headings, four regions, the total, a blank line, three headings,
  // six commodities and the closing three make 23. The total is therefore at index 9, the blank
  // line at 10 and Technology at 19.
  ASSERT_EQ(marked.size(), 2u + 3 + 4 + 1 + 1 + 3 + 6 + 3);
  EXPECT_EQ(marked[2], "                                   Development/Credits\r");
  EXPECT_EQ(marked[9], "                       Total:    40/0    40/0    40/0    40/0    40/0    40/0\r");
  EXPECT_EQ(marked[10], "\r{c7}");  // the newLine between the two tables
  EXPECT_EQ(marked[11], "                [Stockpiles]     [Monthly levels]\r");
  EXPECT_EQ(marked[19], " Technology       1000     100        0        0          100\r");
  EXPECT_EQ(t.terminal.listLines, 3 + 4 + 1 + 3 + 6);
}

}  // namespace
}  // namespace realm
