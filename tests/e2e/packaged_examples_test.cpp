// The examples a sysop copies into place run the door's real command: the
// cron line and the systemd service, as the Debian package's install writes
// them (for /usr), with the paths of this build and a scratch game, write
// the bulletins.
#include <gtest/gtest.h>

#include <sstream>

#include "installed_tree.hpp"
#include "support/fixture.hpp"

namespace realm::e2e {
namespace {

// The words of `line`, split at blanks, with the example's paths of the
// installed door and the game replaced by this build's and `game`.
std::vector<std::string> commandWords(const std::string& line, const std::filesystem::path& game) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) {
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"/usr/games/realmholds", kDoorProgram},
                                   {"/var/games/realmholds", game.string()}})
      if (word.find(from) != std::string::npos) word.replace(word.find(from), from.size(), to);
    words.push_back(word);
  }
  return words;
}

// The first line of `text` that is neither empty nor a comment.
std::string firstSetting(const std::string& text) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') return line;
  return "";
}

std::string valueOf(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(key)) return line.substr(key.size());
  return "";
}

// The example `name` as an install for the prefix /usr writes it.
std::string installedExample(const std::string& name) {
  testing::TempDir stage;
  const testing::ProgramRun install =
      testing::runProgram({"cmake", "--install", REALM_BINARY_DIR, "--prefix", "/usr"}, {"DESTDIR=" + stage.path().string()});
  EXPECT_EQ(install.status, 0) << testing::describe(install);
  return fileText(stage.path() / "usr/share/realmholds/examples" / name);
}

// Runs `words` and expects the bulletins in `game`/bulletins.
void expectBulletinsWritten(const std::vector<std::string>& words, const std::filesystem::path& game) {
  ASSERT_FALSE(words.empty());
  const testing::ProgramRun run = testing::runProgram(words, {}, kStepMs);
  EXPECT_EQ(run.status, 0) << testing::describe(run);
  for (const char* bulletin : {"REALMST.TXT", "REALMST.ANS", "REALMNWS.TXT", "REALMNWS.ANS", "realmholds.html"})
    EXPECT_TRUE(std::filesystem::is_regular_file(game / "bulletins" / bulletin)) << bulletin;
}

TEST(PackagedExamples, TheCronLineWritesTheBulletins) {
  testing::TempDir game;
  makeGame(game.path(), 0);
  std::vector<std::string> words = commandWords(firstSetting(installedExample("realmholds.cron")), game.path());
  // Minute, hour, day, month, weekday and the account come before the command.
  ASSERT_GT(words.size(), 6u);
  words.erase(words.begin(), words.begin() + 6);
  expectBulletinsWritten(words, game.path());
}

TEST(PackagedExamples, TheSystemdServiceWritesTheBulletins) {
  testing::TempDir game;
  makeGame(game.path(), 0);
  const std::string unit = installedExample("realmholds-bulletins.service");
  expectBulletinsWritten(commandWords(valueOf(unit, "ExecStart="), game.path()), game.path());
}

}  // namespace
}  // namespace realm::e2e
