#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game_directory.hpp"
#include "platform/visit_lock.hpp"
#include "support/fixture.hpp"

extern char** environ;

namespace realm {
namespace {

// Runs the generator with the arguments, standard error into `errors`;
// returns its exit status, or 128 + the signal that killed it.
int runNewGame(const std::vector<std::string>& arguments, const std::filesystem::path& errors) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> words{e2e::kNewGameProgram};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, e2e::kNewGameProgram.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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
    EXPECT_EQ(runNewGame(arguments, dir.path() / "errors"), 2) << c.tail.back();
    EXPECT_EQ(e2e::fileText(dir.path() / "errors"), "usage: realmholds-newgame DIR [--seed N]\n") << c.tail.back();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "game")) << c.tail.back();
  }
}

TEST(NewGameCommand, ADirectoryThatCannotBeMadeIsReportedNotACrash) {
  testing::TempDir dir;
  e2e::writeFile(dir.path() / "plain", "a file, not a directory");
  int status = runNewGame({(dir.path() / "plain" / "game").string(), "--seed", "3"}, dir.path() / "errors");
  EXPECT_EQ(status, ENOTDIR);
  EXPECT_TRUE(e2e::fileText(dir.path() / "errors").starts_with("realmholds-newgame: ")) << e2e::fileText(dir.path() / "errors");
}

TEST(NewGameCommand, WhileAVisitIsPlayedNothingIsWritten) {
  testing::TempDir dir;
  const std::filesystem::path game = dir.path() / "game";
  ASSERT_EQ(runNewGame({game.string(), "--seed", "5"}, dir.path() / "errors"), 0);
  const auto before = e2e::gameFiles(game);
  {
    const std::optional<VisitLock> visit = VisitLock::tryAcquire(game);  // a caller plays
    ASSERT_TRUE(visit);
    EXPECT_EQ(runNewGame({game.string(), "--seed", "6"}, dir.path() / "errors"), 4);
    EXPECT_EQ(e2e::fileText(dir.path() / "errors"),
              "realmholds-newgame: a visit is being played in " + game.string() + "; no new game was made\n");
    EXPECT_EQ(e2e::gameFiles(game), before);
  }
  // The caller has gone: the new game is made.
  EXPECT_EQ(runNewGame({game.string(), "--seed", "6"}, dir.path() / "errors"), 0);
  EXPECT_NE(e2e::gameFiles(game), before);
}

TEST(NewGameCommand, ASeedGivesTheSameGameAsTheLibraryDoes) {
  testing::TempDir dir;
  ASSERT_EQ(runNewGame({(dir.path() / "cmd").string(), "--seed", "77"}, dir.path() / "errors"), 0);
  ASSERT_EQ(runNewGame({(dir.path() / "eq").string(), "--seed=77"}, dir.path() / "errors"), 0);
  writeNewGame(dir.path() / "lib", 77);
  EXPECT_EQ(e2e::gameFiles(dir.path() / "cmd"), e2e::gameFiles(dir.path() / "lib"));
  EXPECT_EQ(e2e::gameFiles(dir.path() / "eq"), e2e::gameFiles(dir.path() / "lib"));
  EXPECT_EQ(e2e::gameFiles(dir.path() / "cmd").size(), 7u);
}

}  // namespace
}  // namespace realm
