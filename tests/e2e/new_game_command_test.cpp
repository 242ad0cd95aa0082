#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game_directory.hpp"
#include "platform/files/visit_lock.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

// Runs the generator with the arguments to its end: its exit status (or
// 128 + the signal that killed it) and what it wrote on standard error.
testing::ProgramRun runNewGame(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{e2e::kNewGameProgram};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return testing::runProgram(words);
}

TEST(NewGameCommand, ArgumentsItCannotUseGiveTheUsageAndNoGame) {
  struct Case {
    std::vector<std::string> tail;  // after the directory
  };
  const Case cases[] = {
      {{"--seed", "abc"}},   // a seed that is no number
      {{"--seed=12x"}},      // nor this one
      {{"--seed="}},         // an empty seed
      {{"--colour"}},        // an option it does not know
      {{"--seed"}},          // a seed option without its number
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    std::vector<std::string> arguments{(dir.path() / "game").string()};
    arguments.insert(arguments.end(), c.tail.begin(), c.tail.end());
    const testing::ProgramRun run = runNewGame(arguments);
    EXPECT_EQ(run.status, 2) << c.tail.back();
    EXPECT_EQ(run.errors, "usage: realmholds-newgame DIR [--seed N]\n") << c.tail.back();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "game")) << c.tail.back();
  }
}

// An argument that begins with "-" and is no option gives the usage, never
// a whole game written into a directory named "-h".
TEST(NewGameCommand, AnArgumentBeginningWithADashIsNoDirectory) {
  for (const char* word : {"-h", "-", "-x"}) {
    SCOPED_TRACE(word);
    testing::TempDir dir;
    const testing::ProgramRun run = testing::runProgram({e2e::kNewGameProgram, word}, {}, 120000, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "usage: realmholds-newgame DIR [--seed N]\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
  // A directory of such a name is named by its path.
  testing::TempDir dir;
  EXPECT_EQ(testing::runProgram({e2e::kNewGameProgram, "./-h", "--seed", "2"}, {}, 120000, dir.path()).status, 0);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "-h" / "NATIONS.RLM"));
}

// The one version of every program is the package's, from its changelog.
TEST(NewGameCommand, HelpAndVersionGoToStandardOutput) {
  std::string changelog = e2e::fileText(REALM_SOURCE_DIR "/packaging/changelog");
  const std::string version = changelog.substr(12, changelog.find(')') - 12);  // "realmholds (" ... ")"
  ASSERT_FALSE(version.empty());
  struct Row {
    std::string program;
    const char* option;
    std::string starts;
  };
  const Row kRows[] = {
      {e2e::kNewGameProgram, "--version", "realmholds-newgame " + version + "\n"},
      {e2e::kDoorProgram, "--version", "realmholds " + version + "\n"},
      {e2e::kAdminProgram, "--version", "realmholds-admin " + version + "\n"},
      {e2e::kAdminProgram, "--help", "usage: realmholds-admin DIR rulers\n"},
      {e2e::kNewGameProgram, "--help", "usage: realmholds-newgame DIR [--seed N]\n"},
      {e2e::kDoorProgram, "--help", "usage: realmholds [options] [node]\n"},
      {e2e::kDoorProgram, "-h", "usage: realmholds [options] [node]\n"},
      {e2e::kDoorProgram, "-?", "usage: realmholds [options] [node]\n"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.program + " " + row.option);
    testing::TempDir dir;
    const testing::ProgramRun run = testing::runProgram({row.program, row.option}, {}, 120000, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.output.starts_with(row.starts)) << run.output;
    if (std::string(row.option) == "--version") {
      EXPECT_EQ(run.output, row.starts);
    }
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));  // no Config.dor, no log, no lock
  }
}

TEST(NewGameCommand, ADirectoryThatCannotBeMadeIsReportedNotACrash) {
  testing::TempDir dir;
  e2e::writeFile(dir.path() / "plain", "a file, not a directory");
  const testing::ProgramRun run = runNewGame({(dir.path() / "plain" / "game").string(), "--seed", "3"});
  EXPECT_EQ(run.status, ENOTDIR);
  EXPECT_TRUE(run.errors.starts_with("realmholds-newgame: ")) << run.errors;
}

TEST(NewGameCommand, WhileAVisitIsPlayedNothingIsWritten) {
  testing::TempDir dir;
  const std::filesystem::path game = dir.path() / "game";
  ASSERT_EQ(runNewGame({game.string(), "--seed", "5"}).status, 0);
  const auto before = e2e::gameFiles(game);
  {
    const std::optional<VisitLock> visit = VisitLock::tryAcquire(game);  // a caller plays
    ASSERT_TRUE(visit);
    const testing::ProgramRun run = runNewGame({game.string(), "--seed", "6"});
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.errors,
              "realmholds-newgame: a visit is being played in " + game.string() + "; no new game was made\n");
    EXPECT_EQ(e2e::gameFiles(game), before);
  }
  // The caller has gone: the new game is made.
  EXPECT_EQ(runNewGame({game.string(), "--seed", "6"}).status, 0);
  EXPECT_NE(e2e::gameFiles(game), before);
}

TEST(NewGameCommand, ASeedGivesTheSameGameAsTheLibraryDoes) {
  testing::TempDir dir;
  ASSERT_EQ(runNewGame({(dir.path() / "cmd").string(), "--seed", "77"}).status, 0);
  ASSERT_EQ(runNewGame({(dir.path() / "eq").string(), "--seed=77"}).status, 0);
  writeNewGame(dir.path() / "lib", 77);
  EXPECT_EQ(e2e::gameFiles(dir.path() / "cmd"), e2e::gameFiles(dir.path() / "lib"));
  EXPECT_EQ(e2e::gameFiles(dir.path() / "eq"), e2e::gameFiles(dir.path() / "lib"));
  EXPECT_EQ(e2e::gameFiles(dir.path() / "cmd").size(), 7u);
}

}  // namespace
}  // namespace realm
