/*
 * Checks the economy helpers for embargoes, debt, treasury, stockpile and the choice of a
 * commodity. The embargo and debt checks return a verdict and print only when something stands in
 * the way, while the commodity question answers through the game itself, by its current commodity
 * or its abort flag. Tests prepare the records, queue keys where a question is asked, and read the
 * screen as separate lines, as plain text or as raw output with colour marks.
 */
#include "departments/civil/economy_shared.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixture.hpp"

namespace realm {
namespace {

using Lines = std::vector<std::string>;

// The player is nation 2 here, so ships count when another nation has set them against 2. The
// nations are reported in the order of their numbers and the warning follows once. Without an
// embargo the first call returns false and prints nothing.
TEST(CheckShipEmbargo, ListsEveryEmbargoingNation) {
  testing::TestGame t(2);
  EXPECT_FALSE(checkShipEmbargo(t.game));
  EXPECT_EQ(t.terminal.text, "");

  t.state.nation(3).setEmbargoShips(2, 5);
  t.state.nation(7).setEmbargoShips(2, 12345);
  t.state.nation(2).setEmbargoShips(4, 9);  // the player's own embargo does not count
  t.state.nation(8).setEmbargoShips(1, 9);  // nor one against another nation
  EXPECT_TRUE(checkShipEmbargo(t.game));
  EXPECT_EQ(t.terminal.lines(),
            (Lines{"NationC is embargoing you with 5 ships.", "NationG is embargoing you with 12,345 ships.",
                   "You may not trade or carry out attacks until all embargoing ships are destroyed.", ""}));
}

// True means that buying may go on, the opposite sense to checkShipEmbargo, where true reports an
// obstacle.
TEST(CheckDebtLimit, RefusesOnlyBeyondTwentyMillion) {
  struct Case {
    double treasury;
    bool passes;
  };
  const Case cases[] = {
      {-20000000, true},   // exactly the limit passes
      {-20000001, false},  // a dollar beyond it
      {0, true},
  };
  for (const Case& c : cases) {
    testing::TestGame t;
    t.state.player().setTreasury(c.treasury);
    EXPECT_EQ(checkDebtLimit(t.game), c.passes) << c.treasury;
    EXPECT_EQ(t.terminal.text,
              c.passes ? "" : "You have a debt in excess of $20,000,000. You cannot buy anymore.\r\n");
  }
}

// The wording carries the sign, so the amount is printed without one: -50,000 becomes "$50,000 in
// debt".
TEST(ShowTreasury, MoneyOrDebt) {
  struct Case {
    double treasury;
    const char* line;
  };
  const Case cases[] = {
      {1234567, "You have $1,234,567."},
      {1, "You have $1."},
      {0, "You are $0 in debt."},  // nothing at all is a debt of $0
      {-50000, "You are $50,000 in debt."},
  };
  for (const Case& c : cases) {
    testing::TestGame t;
    t.state.player().setTreasury(c.treasury);
    showTreasury(t.game);
    EXPECT_EQ(t.terminal.text, std::string(c.line) + "\r\n");
  }
}

// The wording follows the exact treasury and just the number is rounded. Both 0.4 and -0.4 show
// $0, but the first is above zero and counts as money, the second as debt.
TEST(ShowTreasury, Intended_ATreasuryNotAboveZeroIsReportedAsADebt) {
  struct Case {
    double treasury;
    const char* line;
  };
  const Case cases[] = {
      {0, "You are $0 in debt."},    // nothing at all
      {-0.4, "You are $0 in debt."}, // less than a dollar owed
      {0.4, "You have $0."},         // less than a dollar held is still money
  };
  for (const Case& c : cases) {
    testing::TestGame t;
    t.state.player().setTreasury(c.treasury);
    showTreasury(t.game);
    EXPECT_EQ(t.terminal.text, std::string(c.line) + "\r\n") << c.treasury;
  }
}

TEST(ShowNationalStockpile, OneLineOfSixCommodities) {
  testing::TestGame t;
  // Only the first and the last commodity are changed; the four between keep the fixture's 1000.
  // Here 1000 has no comma but 12,345 does, and a space follows the last bracket.
  t.state.player().setDomesticStockpile(kAgriculture, 12345);
  t.state.player().setDomesticStockpile(kTechnology, 0);
  showNationalStockpile(t.game);
  EXPECT_EQ(t.terminal.text,
            "Your national stockpile contains [12,345 Agr]  [1000 Ene]  [1000 Met]  [1000 Non]  [1000 Ind]  [0 Tec] "
            "\r\n");
}

TEST(ChooseCommodity, KeysSetTheCommodityAndQAborts) {
  struct Case {
    const char* keys;
    int commodity;  // 0: aborted, the old commodity kept
  };
  const Case cases[] = {
      {"a", 1}, {"E", 2}, {"m", 3}, {"N", 4}, {"i", 5}, {"T", 6},
      {"xq", 0},  // a key outside the set is ignored
  };
  for (const Case& c : cases) {
    testing::TestGame t;
    // Starting from 4 makes an abort visible, because the 4 must survive it. The key N gives 4 as
    // well, and in that row the abort flag alone tells a choice from a cancelled question.
    t.game.currentCommodity = 4;
    t.terminal.type(c.keys);
    chooseCommodity(t.game, false);
    EXPECT_EQ(t.game.currentCommodity, c.commodity == 0 ? 4 : c.commodity) << c.keys;
    EXPECT_EQ(t.game.commandAborted, c.commodity == 0) << c.keys;
  }
}

TEST(ChooseCommodity, PlainListThenAskAgain) {
  testing::TestGame t;
  t.terminal.type("?e");
  chooseCommodity(t.game, false);
  EXPECT_EQ(t.game.currentCommodity, 2);
  EXPECT_EQ(t.terminal.lines(),
            (Lines{"which commodity [A,E,M,N,I,T,Q,?] ?", "[A]griculture", "[E]nergy", "[M]etals", "[N]onmetals",
                   "[I]ndustry", "[T]echnology", "[Q]uit", "which commodity [A,E,M,N,I,T,Q,?] E", ""}));
  // The coloured prompt is 42 characters long with its marks, so this compares the very start of
  // the raw output, which lines() shows without colours.
  EXPECT_EQ(t.terminal.output.substr(0, 42), "{c4}which commodity [A,E,M,N,I,T,Q,?] {c7}");
}

TEST(ChooseCommodity, DetailedListShowsTheRegionsSectors) {
  testing::TestGame t;
  t.state.region(7).setDevelopment(kAgriculture, 1234);
  t.state.region(7).setCredits(kTechnology, 3);
  t.terminal.type("?t");
  // The last argument is the region whose levels and credits fill the table. The two values set
  // above appear in their own rows and the others show level 10 and no credits. Unlike the plain
  // list, this one has no row for Quit.
  chooseCommodity(t.game, true, 7);
  EXPECT_EQ(t.game.currentCommodity, 6);
  EXPECT_EQ(t.terminal.lines(), (Lines{
                                    "which commodity [A,E,M,N,I,T,Q,?] ?",
                                    "            Commodity   Current Level   Price/Point   Credits",
                                    "            =========   =============   ===========   =======",
                                    "          Agriculture            1234       250,000         0",
                                    "               Energy              10       600,000         0",
                                    "               Metals              10       400,000         0",
                                    "            Nonmetals              10       500,000         0",
                                    "             Industry              10       800,000         0",
                                    "           Technology              10     1,000,000         3",
                                    "which commodity [A,E,M,N,I,T,Q,?] T",
                                    "",
                                }));
}

// The plain list is made of list lines, the detailed one of printed lines;
// the messages of the checks are printed lines.
TEST(SharedEconomyOutput, LineKinds) {
  struct Case {
    const char* name;
    void (*act)(Game&);
    const char* keys;
    int listLines;
    std::size_t printedLines;  // lines ended through the console's print
  };
  // The plain list has six commodities and Quit as 7 list lines, and the prompt printed twice. The
  // detailed one prints two headings, six rows and two prompts, 10 in all. The embargo prints one
  // nation and the warning.
  const Case cases[] = {
      {"plain list", [](Game& g) { chooseCommodity(g, false); }, "?a", 7, 2},
      {"detailed list", [](Game& g) { chooseCommodity(g, true, 1); }, "?a", 0, 10},
      {"embargo", [](Game& g) { checkShipEmbargo(g); }, "", 0, 2},
      {"debt", [](Game& g) { checkDebtLimit(g); }, "", 0, 1},
      {"treasury", [](Game& g) { showTreasury(g); }, "", 0, 1},
      {"stockpile", [](Game& g) { showNationalStockpile(g); }, "", 0, 1},
  };
  for (const Case& c : cases) {
    testing::TestGame t;
    // The same embargo and a debt beyond the limit are set for every row, so that both checks have
    // something to print.
    t.state.nation(4).setEmbargoShips(1, 3);
    t.state.player().setTreasury(-30000000);
    t.terminal.type(c.keys);
    c.act(t.game);
    EXPECT_EQ(t.terminal.listLines, c.listLines) << c.name;
    std::size_t printed = 0;
    // Counts the line ends that return to colour 7, which list lines lack. Searching on from at +
    // 1 keeps the same match from being found twice.
    for (std::size_t at = t.terminal.output.find("\r{c7}\n"); at != std::string::npos;
         at = t.terminal.output.find("\r{c7}\n", at + 1))
      ++printed;
    EXPECT_EQ(printed, c.printedLines) << c.name;
  }
}

// The six amounts are joined into one line, and the single colour mark belongs to its end.
TEST(ShowNationalStockpile, PrintedWithoutColourChangesUntilTheLineEnds) {
  testing::TestGame t;
  showNationalStockpile(t.game);
  EXPECT_EQ(t.terminal.output,
            "Your national stockpile contains [1000 Agr]  [1000 Ene]  [1000 Met]  [1000 Non]  [1000 Ind]  [1000 Tec] "
            "\r{c7}\n");
}

}  // namespace
}  // namespace realm
