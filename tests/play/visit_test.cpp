#include "play/visit.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "platform/files/runtime_error.hpp"
#include "support/fixture.hpp"
#include "world/game_commit.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

std::vector<char> fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Visit : ::testing::Test {
  testing::TestGame t{0};

  // Runs the visit to its end; returns the exit code it ended with.
  int play(std::string_view keys) {
    t.terminal.type(keys);
    try {
      runVisit(t.game);
    } catch (const ProgramExit& end) {
      return end.code();
    }
  }
  GameState saved() {
    GameState state;
    state.directory = t.state.directory;
    loadWorld(state, nullptr);
    return state;
  }
};

TEST_F(Visit, ANewRulerTakesANationReadsTheMenuAndQuitsWithASave) {
  sendMessage(t.state, "Welcome to the world.", kNoSender, 1);
  // title pause, take NationA, the "?" list, help, an ignored F, Q then
  // "not sure", Q and yes.
  EXPECT_EQ(play("xy?hfqnqy"), 0);
  EXPECT_EQ(t.terminal.keysLeft(), 0u);

  auto lines = t.terminal.lines();
  auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  // The loading line follows the erased pause mark on the cleared screen.
  std::size_t loading = static_cast<std::size_t>(
      std::find_if(lines.begin(), lines.end(),
                   [](const std::string& line) { return line.ends_with("Standby, Loading Realmholds data files......."); }) -
      lines.begin());
  ASSERT_LT(loading, lines.size());
  EXPECT_EQ(lines[loading + 1], "NationA is leaderless, and controls the following regions:");
  // In green on the cleared screen: a dot for each world file and one for
  // the barred names, then the line's end.
  EXPECT_NE(t.terminal.output.find("\b \b{clear}{c2}Standby, Loading Realmholds data files.......\r{c7}\n{clear}"),
            std::string::npos);
  EXPECT_LT(at("Welcome to the world."), at("JAN 2000"));
  EXPECT_EQ(lines[static_cast<std::size_t>(at("JAN 2000")) + 1], "Department [A,D,E,H,I,M,N,P,Q,S,W,?] ?");
  EXPECT_LT(at("    [F]actories"), at("    [W]orld status"));
  EXPECT_EQ(t.terminal.filesShown, std::vector<std::string>{"HELPB"});
  EXPECT_EQ(lines[lines.size() - 2], "* * * Saving * * *");
  EXPECT_NE(t.terminal.output.find("Q\r{c7}\n{c7}Are you sure? {c3}No\r{c7}\n"), std::string::npos);

  GameState after = saved();
  EXPECT_EQ(after.nation(1).leaderName(), "John Doe #1");
  EXPECT_EQ(readMessages(after)[0].recipient(), 0);
}

TEST_F(Visit, EveryPassOfTheMenuEndsWithALineFeedTheConfirmedQuitsToo) {
  struct Case {
    const char* keys;      // after the title pause and taking NationA
    const char* ending;    // the exact end of the exchange
  };
  const Case cases[] = {
      // yes: the pass's line feed comes before the save
      {"qy", "Q\r{c7}\n{c7}Are you sure? {c3}Yes\r{c7}\n\r{c7}\n* * * Saving * * *\r{c7}\n"},
      // no, then yes: the menu asks again after the pass's line feed
      {"qnqy",
       "Q\r{c7}\n{c7}Are you sure? {c3}No\r{c7}\n\r{c7}\n{c4}Department [A,D,E,H,I,M,N,P,Q,S,W,?] {c7}"
       "Q\r{c7}\n{c7}Are you sure? {c3}Yes\r{c7}\n\r{c7}\n* * * Saving * * *\r{c7}\n"},
      // Enter is no as well
      {"q\rqy",
       "Q\r{c7}\n{c7}Are you sure? {c3}No\r{c7}\n\r{c7}\n{c4}Department [A,D,E,H,I,M,N,P,Q,S,W,?] {c7}"
       "Q\r{c7}\n{c7}Are you sure? {c3}Yes\r{c7}\n\r{c7}\n* * * Saving * * *\r{c7}\n"},
  };
  for (const Case& c : cases) {
    testing::TestGame fresh{0};
    fresh.terminal.type(std::string("xy") + c.keys);
    EXPECT_THROW(runVisit(fresh.game), ProgramExit) << c.keys;
    EXPECT_EQ(fresh.terminal.keysLeft(), 0u) << c.keys;
    EXPECT_TRUE(fresh.terminal.output.ends_with(c.ending)) << c.keys << "\n" << fresh.terminal.output;
  }
}

TEST_F(Visit, TheTitleShowsTheBannerInWhiteAndPausesOnRowTwentyFour) {
  play("xy" "qy");
  auto lines = t.terminal.lines();
  // Seven empty lines, five of banner, one empty, three credits, then
  // empty lines up to row 24 where the pause mark sits.
  ASSERT_GT(lines.size(), 24u);
  for (int row = 0; row < 7; ++row) EXPECT_EQ(lines[static_cast<std::size_t>(row)], "") << row;
  EXPECT_NE(lines[7].find("/"), std::string::npos);
  EXPECT_EQ(lines[12], "");
  EXPECT_EQ(lines[23].substr(0, 5), "(-*-)");
  for (const std::string& line : lines) EXPECT_LE(line.size(), 79u);
  EXPECT_TRUE(t.terminal.output.starts_with(
      "{clear}\r{c7}\n\r{c7}\n\r{c7}\n\r{c7}\n\r{c7}\n\r{c7}\n\r{c7}\n{c15}      ////"));
}

TEST_F(Visit, ARefusedCallerEndsWithTheWorldWrittenBackUnchanged) {
  for (int n = 1; n <= kNations; ++n) t.state.nation(n).setLeaderName("Someone #1");
  saveWorld(t.state);
  auto nations = fileBytes(t.state.file(kNationsFile));
  auto world = fileBytes(t.state.file(kWorldFile));
  EXPECT_EQ(play("x"), 0);
  auto lines = t.terminal.lines();
  EXPECT_EQ(lines[lines.size() - 3], "Sorry, all twenty nations are taken.  Try again some other time.");
  EXPECT_EQ(lines[lines.size() - 2], "* * * Saving * * *");
  EXPECT_EQ(fileBytes(t.state.file(kNationsFile)), nations);
  EXPECT_EQ(fileBytes(t.state.file(kWorldFile)), world);
}

TEST(RefusedVisit, OnANewDayNoRefusalRunsTheMonthOrChangesAGameFile) {
  struct Case {
    const char* name;
    void (*prepare)(GameState&);
    const char* keys;     // title pause and whatever the refusal asks
    const char* refusal;  // the line before the save
  };
  const Case cases[] = {
      {"barred", [](GameState& s) { barCaller(s, "John Doe #1"); }, "x",
       "You'll have to wait until the next game starts, sorry."},
      {"all taken",
       [](GameState& s) {
         for (int n = 1; n <= kNations; ++n) s.nation(n).setLeaderName("Someone #1");
       },
       "x", "Sorry, all twenty nations are taken.  Try again some other time."},
      {"declined", [](GameState&) {}, "xn", "Beggars can't be choosers. . . "},
  };
  for (const Case& c : cases) {
    testing::TestGame t{0};
    t.state.world.setMaintenanceDate("26/12/21");  // yesterday: the month is due
    c.prepare(t.state);
    saveWorld(t.state);
    // The save's journal settled, as the visit's load leaves it.
    completeInterruptedGameCommit(t.dir.path());
    std::map<std::string, std::vector<char>> before;
    for (const auto& entry : std::filesystem::directory_iterator(t.dir.path()))
      before[entry.path().filename().string()] = fileBytes(entry.path());
    t.terminal.type(c.keys);
    EXPECT_THROW(runVisit(t.game), ProgramExit) << c.name;
    auto lines = t.terminal.lines();
    ASSERT_GE(lines.size(), 3u) << c.name;
    EXPECT_EQ(lines[lines.size() - 3], c.refusal) << c.name;
    EXPECT_EQ(lines[lines.size() - 2], "* * * Saving * * *") << c.name;
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Running Daily Maintenance"), lines.end()) << c.name;
    std::map<std::string, std::vector<char>> after;
    for (const auto& entry : std::filesystem::directory_iterator(t.dir.path()))
      after[entry.path().filename().string()] = fileBytes(entry.path());
    EXPECT_EQ(after, before) << c.name;
  }
}

TEST_F(Visit, AVisitCutOffBeforeQuittingLeavesTheWorldFilesAsTheyWere) {
  auto nations = fileBytes(t.state.file(kNationsFile));
  t.terminal.type("xy");
  EXPECT_THROW(runVisit(t.game), testing::ScriptExhausted);
  EXPECT_EQ(fileBytes(t.state.file(kNationsFile)), nations);
}

TEST_F(Visit, AMissingMessageStoreStopsRightAfterAdmission) {
  std::filesystem::remove(t.state.file(kMessagesFile));
  t.terminal.type("xy");
  try {
    runVisit(t.game);
    FAIL();
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), 2);
  }
}

}  // namespace
}  // namespace realm
