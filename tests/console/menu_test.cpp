#include "console/menu.hpp"

#include <gtest/gtest.h>

#include "support/fixture.hpp"
#include "world/side_stores.hpp"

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

// A command that makes news on every run: a caller at it for hours.
void announce(Game& game) {
  writeNews(game.state, "A long announcement");
  writeNews(game.state, "--- of nothing in particular");
}
constexpr MenuCommand kAnnouncing[] = {{'A', announce}};
constexpr DepartmentMenu kAnnouncingMenu{"Test command [A,Q] ", "AQ", {}, "", kAnnouncing};

// What the visit holds stays below a bound: past it, the menu saves the
// world and its writes before the next command, as Q would.
TEST(DepartmentLoop, AVisitHoldingMoreThanTheBoundIsSavedAtTheNextMenu) {
  testing::TestGame t;
  const long lines = static_cast<long>(kMostHeldBytes / NewsLine::kSize);  // one announcement short of the bound
  t.terminal.type(std::string(static_cast<std::size_t>(lines / 2), 'a') + "q");
  runDepartmentLoop(t.game, kAnnouncingMenu);
  GameState onDisk;
  onDisk.directory = t.dir.path();
  EXPECT_EQ(testing::newsLines(onDisk).size(), 2u);  // the heading and the month: nothing saved yet
  EXPECT_EQ(t.state.held.thisYear.lines.size(), static_cast<std::size_t>(lines / 2 * 2));

  t.terminal.type("aaq");
  runDepartmentLoop(t.game, kAnnouncingMenu);
  // Saved at the menu after the first of these announcements; the second
  // is held.
  EXPECT_EQ(testing::newsLines(onDisk).size(), 2u + static_cast<std::size_t>(lines / 2 * 2 + 2));
  EXPECT_EQ(t.state.held.thisYear.lines.size(), 2u);
  EXPECT_LE(heldRecordBytes(t.state.held), kMostHeldBytes);
}

}  // namespace
}  // namespace realm
