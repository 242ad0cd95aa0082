/*
 * Runs the department menu on typed keys and compares the exact output, colour marks included.
 * Each script ends in q and y, because quitting asks for confirmation and the menu loops until
 * then.
 */
#include <gtest/gtest.h>

#include "play/visit.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

constexpr const char* kPrompt = "{c4}Department [A,D,E,H,I,M,N,P,Q,S,W,?] {c7}";

TEST(DepartmentMenu, IntendedTheListNamesFactoriesButFIsNoKeyOfTheMenu) {
  testing::TestGame t{1};
  // Both cases of F are read, since no keys are left over, yet neither is echoed nor brings a new
  // prompt.
  t.terminal.type("?fFqy");
  runDepartmentMenu(t.game);
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
  EXPECT_EQ(t.terminal.output,
            std::string(kPrompt) + "?\r{c7}\n" +
                "    [A] history lesson\r\n    [D]iplomacy\r\n    [E]conomy\r\n    [F]actories\r\n"
                "    [H]elp\r\n    [I]ntelligence\r\n    [M]ilitary\r\n    [N]uclear\r\n"
                "    news[P]apers\r\n    [Q]uit\r\n    dome[S]tic\r\n    [W]orld status\r\n"
                "\r{c7}\n" +
                kPrompt + "Q\r{c7}\n{c7}Are you sure? {c3}Yes\r{c7}\n\r{c7}\n");
  // One for each entry, counting Factories.
  EXPECT_EQ(t.terminal.listLines, 12);
}

TEST(DepartmentMenu, HAndAShowTheirTextFilesAndTheMenuGoesOn) {
  testing::TestGame t{1};
  // The lower-case h is echoed as H, so keys work in either case.
  t.terminal.type("hAqy");
  runDepartmentMenu(t.game);
  EXPECT_EQ(t.terminal.filesShown, (std::vector<std::string>{"HELPB", "HISTORY"}));
  EXPECT_EQ(t.terminal.output, std::string(kPrompt) + "H\r{c7}\n{file HELPB}\r{c7}\n" + kPrompt +
                                   "A\r{c7}\n{file HISTORY}\r{c7}\n" + kPrompt +
                                   "Q\r{c7}\n{c7}Are you sure? {c3}Yes\r{c7}\n\r{c7}\n");
}

}  // namespace
}  // namespace realm
