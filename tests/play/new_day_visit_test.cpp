#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "newgame/new_game.hpp"
#include "platform/files/runtime_error.hpp"
#include "play/visit.hpp"
#include "support/fixture.hpp"
#include "support/repeating_random.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

// A source of chance that never runs dry, so a whole month of a generated
// world is the same on every run.
using CyclingRandom = testing::RepeatingRandom;

// A caller's visit to a new game made by the generator, on its first day.
struct NewDayVisit : ::testing::Test {
  testing::TempDir dir;
  GameState state;
  testing::ScriptTerminal terminal;
  Console console{terminal};
  CyclingRandom random;
  testing::FakeClock clock;
  Game game{state, console, random, clock};

  NewDayVisit() {
    writeNewGame(dir.path(), 7);
    state.directory = dir.path();
    clock.date = {2026, 12, 22};
  }
  // Runs the visit with the keys; true when it ended in order.
  bool play(const std::string& keys) {
    terminal.type(keys);
    try {
      runVisit(game);
    } catch (const ProgramExit& end) {
      return end.code() == 0;
    }
  }
  GameState saved() {
    GameState after;
    after.directory = dir.path();
    loadWorld(after);
    return after;
  }
  std::ptrdiff_t lineOf(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  }
};

// Mended: the messages waiting for the day's first caller were shown, freed
// and cleared away by the maintenance at once. A key pause comes between.
TEST_F(NewDayVisit, MendedTheDaysFirstCallerReadsTheWaitingMessagesBeforeTheMaintenance) {
  sendMessage(state, "Peace between us?", 2, 1);  // the caller takes the first leaderless nation
  sendMessage(state, "Trade grain?", 3, 1);
  // title pause, take the nation, the pause after the messages, quit and confirm
  ASSERT_TRUE(play("xykqy"));
  const std::string& shown = terminal.output;
  const std::size_t second = shown.find("Trade grain?");
  const std::size_t pause = shown.find("(-*-)", second);
  const std::size_t maintenance = shown.find("Running Daily Maintenance");
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(shown.find("Peace between us?"), second);
  EXPECT_LT(pause, maintenance);
  EXPECT_EQ(terminal.keysLeft(), 0u);
  for (const MessageRecord& left : messagesWaitingFor(saved(), 1)) EXPECT_NE(left.text(), "Trade grain?");
}

// One message waiting is as many as two: shown, the pause, then the
// maintenance, and the message freed with the save.
TEST_F(NewDayVisit, TheDaysFirstCallerWithOneWaitingMessageHasThePauseBeforeTheMaintenance) {
  sendMessage(state, "Peace between us?", 2, 1);
  // title pause, take the nation, the pause after the message, quit and confirm
  ASSERT_TRUE(play("xykqy"));
  const std::string& shown = terminal.output;
  const std::size_t message = shown.find("Peace between us?");
  const std::size_t maintenance = shown.find("Running Daily Maintenance");
  ASSERT_NE(message, std::string::npos);
  ASSERT_NE(maintenance, std::string::npos);
  EXPECT_LT(message, maintenance);
  EXPECT_LT(shown.find("(-*-)", message), maintenance);
  EXPECT_EQ(terminal.keysLeft(), 0u);
  EXPECT_TRUE(messagesWaitingFor(saved(), 1).empty());
}

TEST_F(NewDayVisit, OnADayTheMonthHasRunTheMessagesNeedNoPause) {
  ASSERT_TRUE(play("xyqy"));  // the day's first visit
  sendMessage(state, "Peace between us?", 2, 1);
  terminal.output.clear();
  ASSERT_TRUE(play("xqy"));  // the returning ruler: straight to the menu after the message
  EXPECT_NE(terminal.output.find("Peace between us?"), std::string::npos);
  EXPECT_EQ(terminal.output.find("(-*-)", terminal.output.find("Peace between us?")), std::string::npos);
  EXPECT_EQ(terminal.keysLeft(), 0u);
}

TEST_F(NewDayVisit, ShowsTheMaintenanceReportAndSavesTheNewMonth) {
  // title pause, take the nation, quit and confirm
  ASSERT_TRUE(play("xyqy"));
  auto lines = terminal.lines();
  std::ptrdiff_t report = lineOf(lines, "Running Daily Maintenance");
  ASSERT_LT(report, static_cast<std::ptrdiff_t>(lines.size()));
  auto at = [&](std::ptrdiff_t i) { return lines[static_cast<std::size_t>(report + i)]; };
  EXPECT_EQ(at(1), "-------------------------");
  EXPECT_EQ(at(2), "Changing date . . . ");
  EXPECT_EQ(at(3), "Developing new commodities . . .");
  EXPECT_EQ(at(4), "Trading commodities . . . (could take a while)");
  EXPECT_TRUE(at(5).starts_with("Updating nation   \b\b 1\b\b 2")) << at(5);
  EXPECT_TRUE(at(5).ends_with("\b\b19\b\b20")) << at(5);
  EXPECT_TRUE(at(6).starts_with("Updating region   \b\b 1")) << at(6);
  EXPECT_TRUE(at(6).ends_with("\b\b80")) << at(6);
  EXPECT_EQ(at(7), "Ok, all done.");
  EXPECT_EQ(at(8), "FEB 2000");  // the date line after the maintenance

  GameState after = saved();
  EXPECT_EQ(after.world.month(), 2);
  EXPECT_EQ(after.world.year(), 2000);
  EXPECT_EQ(after.world.maintenanceDate(), "26/12/22");
  auto news = readNewsFile(after, kThisYearFile);
  ASSERT_GE(news.size(), 3u);
  EXPECT_EQ(news[1], "JAN");
  EXPECT_EQ(news[2], "FEB");
  for (int n = 1; n <= kNations; ++n) EXPECT_EQ(after.nation(n).attacksLeft(), 5) << n;
}

TEST_F(NewDayVisit, TheSecondCallerOfTheDaySeesNoReport) {
  ASSERT_TRUE(play("xyqy"));
  terminal.clearRecord();
  testing::ScriptTerminal second("", "JANE", "ROE");
  Console secondConsole{second};
  GameState secondState;
  secondState.directory = dir.path();
  Game secondGame{secondState, secondConsole, random, clock};
  second.type("xyqy");
  EXPECT_THROW(runVisit(secondGame), ProgramExit);
  auto lines = second.lines();
  EXPECT_EQ(lineOf(lines, "Running Daily Maintenance"), static_cast<std::ptrdiff_t>(lines.size()));
  EXPECT_NE(lineOf(lines, "FEB 2000"), static_cast<std::ptrdiff_t>(lines.size()));
  EXPECT_EQ(saved().world.month(), 2);
}

TEST_F(NewDayVisit, AVisitCutOffAfterTheMaintenanceKeepsTheNewMonth) {
  terminal.type("xy");  // the keys run out at the department menu
  EXPECT_THROW(runVisit(game), testing::ScriptExhausted);
  GameState after = saved();
  EXPECT_EQ(after.world.month(), 2);
  EXPECT_EQ(after.world.maintenanceDate(), "26/12/22");
  // The save after the month keeps the caller's admission too.
  EXPECT_EQ(after.nation(1).leaderName(), "John Doe #1");
  EXPECT_EQ(readNewsFile(after, kThisYearFile)[2], "FEB");
}

}  // namespace
}  // namespace realm
