/*
 * Runs the department loop over a two-command test menu whose commands append a letter to a shared
 * string, which then shows what ran and in what order.
 */
#include "console/menu.hpp"

#include <gtest/gtest.h>

#include "support/fixture.hpp"

namespace realm {
namespace {

std::string ran;

void commandA(Game& game) {
  ran += 'A';
  game.commandAborted = true;  // the loop must clear it after the command
}
// An x in the string would mean that the abort flag set by commandA was still up.
void commandB(Game& game) { ran += game.commandAborted ? 'x' : 'B'; }

constexpr std::string_view kChoices[] = {"    [A]lpha", "    [B]eta"};
constexpr MenuCommand kCommands[] = {{'A', commandA}, {'B', commandB}};
constexpr DepartmentMenu kMenu{"Test command [A,B,H,Q,?] ", "ABHQ?", kChoices, "HELPT", kCommands};

TEST(DepartmentLoop, RunsCommandsListsChoicesShowsHelpAndLeavesOnQ) {
  testing::TestGame t;
  ran.clear();
  t.terminal.type("azb?hq");
  runDepartmentLoop(t.game, kMenu);
  EXPECT_EQ(ran, "AB");
  EXPECT_EQ(t.terminal.filesShown, std::vector<std::string>{"HELPT"});
  EXPECT_EQ(t.terminal.clears, 1);
  EXPECT_EQ(t.terminal.listLines, 2);
  EXPECT_FALSE(t.game.commandAborted);
  // 47 characters reach just as far as the echo of the first key.
  EXPECT_EQ(t.terminal.output.substr(0, 47), "{clear}\r{c7}\n{c4}Test command [A,B,H,Q,?] {c7}A");
}

}  // namespace
}  // namespace realm
