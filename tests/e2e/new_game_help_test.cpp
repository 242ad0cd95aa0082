// realmholds-newgame puts the help files beside a new game by itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installed_tree.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

using e2e::fileText;
using testing::runProgram;

// The built generator with REALMHOLDS_HELP_DIR as given ("" leaves it unset).
testing::ProgramRun newGame(const std::filesystem::path& dir, const std::string& helpDir = "", const char* seed = "5") {
  // An entry without "=" is a bare name, which takes the variable out of the child's environment,
  // so a value in the tester's own shell cannot decide where help is looked for.
  return runProgram({e2e::kNewGameProgram, dir.string(), "--seed", seed},
                    {helpDir.empty() ? "REALMHOLDS_HELP_DIR" : "REALMHOLDS_HELP_DIR=" + helpDir});
}

// Compares the built-in list with the directory in both directions, so a help file added or
// dropped on one side alone fails here. Names starting with a dot are left out.
TEST(NewGameHelp, TheNamesAreTheShippedHelpFiles) {
  std::set<std::string> shipped;
  for (const auto& entry : std::filesystem::directory_iterator(e2e::kShippedHelp))
    if (!entry.path().filename().string().starts_with(".")) shipped.insert(entry.path().filename().string());
  const std::vector<std::string_view> names = shippedHelpFileNames();
  // Both sides are sets, so neither the order of the list nor a name listed twice matters.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), shipped);
}

TEST(NewGameHelp, ABuiltGeneratorCopiesTheHelpFilesOfItsBuildTree) {
  testing::TempDir dir;
  const testing::ProgramRun run = newGame(dir.path() / "game");
  ASSERT_EQ(run.status, 0) << testing::describe(run);
  EXPECT_EQ(run.errors, "");
  // gameFiles does not count help files: the count is 7 here, and also where some or all of the
  // help is missing.
  EXPECT_EQ(e2e::gameFiles(dir.path() / "game").size(), 7u);
  EXPECT_TRUE(e2e::holdsTheShippedHelp(dir.path() / "game"));
  // A game of one board holds no file of the league's.
  for (std::string_view name : kLeagueHelpFileNames)
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "game" / name)) << name;
}

// Sets up three cases before a second run in the same directory: an edited HELPB must stay, a
// removed HELPE must come back, and a HELPD that is a symlink must be left alone.
TEST(NewGameHelp, ANewGameOverAnOldOneKeepsWhatTheSysopPutThere) {
  testing::TempDir dir;
  const std::filesystem::path game = dir.path() / "game";
  ASSERT_EQ(newGame(game).status, 0);
  e2e::writeFile(game / "HELPB", "Our own rules of the house.\r\n");
  std::filesystem::remove(game / "HELPE");
  // A symlink is never written through, even when it dangles.
  std::filesystem::remove(game / "HELPD");
  // The target does not exist, so a check that follows links would take HELPD for missing, and
  // opening it for writing would create "elsewhere".
  std::filesystem::create_symlink(dir.path() / "elsewhere", game / "HELPD");
  const std::string oldNations = fileText(game / "NATIONS.RLM");

  // Seed 6 instead of the default 5 makes NATIONS.RLM differ, which proves that the game itself
  // was rewritten while the help files were kept.
  const testing::ProgramRun run = newGame(game, "", "6");
  ASSERT_EQ(run.status, 0) << testing::describe(run);
  EXPECT_NE(fileText(game / "NATIONS.RLM"), oldNations);
  EXPECT_EQ(fileText(game / "HELPB"), "Our own rules of the house.\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(game / "HELPD"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "elsewhere"));
  EXPECT_EQ(fileText(game / "HELPE"), fileText(e2e::kShippedHelp / "HELPE"));
  EXPECT_FALSE(std::filesystem::exists(game / "HELPE.new"));
}

TEST(NewGameHelp, TheSysopsHelpDirectoryComesFirst) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir.path() / "own");
  // Each file's text holds its own name, so the comparison below shows both that it came from this
  // directory and that no two files were swapped.
  for (std::string_view name : kGameHelpFileNames) e2e::writeFile(dir.path() / "own" / name, "own " + std::string(name));
  const testing::ProgramRun run = newGame(dir.path() / "game", (dir.path() / "own").string());
  ASSERT_EQ(run.status, 0) << testing::describe(run);
  for (std::string_view name : kGameHelpFileNames)
    EXPECT_EQ(fileText(dir.path() / "game" / name), "own " + std::string(name));
}

TEST(NewGameHelp, WithoutItsHelpFilesTheGameIsStillWrittenAndTheExitSaysSo) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir.path() / "few");
  e2e::writeFile(dir.path() / "few" / "HELPB", "basic");
  std::string notInFew;
  // Joined in the order of kGameHelpFileNames with ", " before each name but the first, because
  // the error text is compared exactly.
  for (std::string_view name : kGameHelpFileNames)
    if (name != "HELPB") notInFew += (notInFew.empty() ? "" : ", ") + std::string(name);
  std::filesystem::create_directory(dir.path() / "big");
  std::vector<std::string> allButHelpB;
  for (std::string_view name : kGameHelpFileNames) {
    // 4 << 20 is 4194304, so HELPB is one byte longer than 4 MiB. The others are tiny and must
    // still be copied.
    e2e::writeFile(dir.path() / "big" / name, name == "HELPB" ? std::string((4 << 20) + 1, 'x') : "help");
    if (name != "HELPB") allButHelpB.emplace_back(name);
  }
  struct Case {
    std::string helpDir;
    std::string errors;
    std::vector<std::string> helpWritten;
  };
  const Case cases[] = {
      // No such directory: the sysop's choice is the only place looked at.
      {(dir.path() / "none").string(),
       "realmholds-newgame: the game is written, but no help files were found (looked in " +
           (dir.path() / "none").string() + ")\n",
       {}},
      // A directory with one of them.
      {(dir.path() / "few").string(),
       "realmholds-newgame: the game is written, but without the help files " + notInFew + " (not in " +
           (dir.path() / "few").string() + ")\n",
       {"HELPB"}},
      // A help file far larger than any help text.
      {(dir.path() / "big").string(),
       "realmholds-newgame: the game is written, but without the help files HELPB (longer than a help file can be)\n",
       allButHelpB},
  };
  for (const Case& c : cases) {
    // Named after the last part of the help directory ("few" gives "game-few"), so each case
    // starts fresh. In a shared directory the HELPB written by "few" would still be there for
    // "big".
    const std::filesystem::path game = dir.path() / ("game-" + std::filesystem::path(c.helpDir).filename().string());
    const testing::ProgramRun run = newGame(game, c.helpDir);
    EXPECT_EQ(run.status, 3) << c.helpDir;
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(e2e::gameFiles(game).size(), 7u) << c.helpDir;
    // Filled in the order of kGameHelpFileNames, as allButHelpB is, since comparing vectors
    // depends on order.
    std::vector<std::string> helpWritten;
    for (std::string_view name : kGameHelpFileNames)
      if (std::filesystem::exists(game / name)) helpWritten.emplace_back(name);
    EXPECT_EQ(helpWritten, c.helpWritten) << c.helpDir;
  }
}

TEST(HelpDirectories, AreLookedForInTheOrderTheManualGives) {
  const std::filesystem::path program = "/opt/rh/games";
  struct Case {
    // nullptr stands for an unset variable, "" for one set to nothing.
    const char* chosen;
    std::filesystem::path programDirectory;
    std::filesystem::path installed;
    std::vector<std::filesystem::path> places;
  };
  const Case cases[] = {
      // REALMHOLDS_HELP_DIR alone.
      {"/srv/help", program, "/usr/share/realmholds/help", {"/srv/help"}},
      // Set but empty counts as unset: the build tree, the installed tree, the prefix.
      {"",
       program,
       "/usr/share/realmholds/help",
       {"/opt/rh/games/data/help", "/opt/rh/share/realmholds/help", "/usr/share/realmholds/help"}},
      // Installed where it was built for: that place once.
      {nullptr, "/usr/games", "/usr/share/realmholds/help", {"/usr/games/data/help", "/usr/share/realmholds/help"}},
      // A program that cannot tell where it is looks in the prefix only.
      {nullptr, "", "/usr/share/realmholds/help", {"/usr/share/realmholds/help"}},
  };
  // The relative path is joined to the program's directory and its ".." folded: /opt/rh/games
  // gives /opt/rh/share/realmholds/help. From /usr/games it gives /usr/share/realmholds/help, the
  // same as the installed path, so that is listed once. Paths compare by their text, so an
  // unfolded ".." would not match.
  for (const Case& c : cases)
    EXPECT_EQ(helpDirectories(c.chosen, c.programDirectory, "../share/realmholds/help", c.installed), c.places)
        << (c.chosen ? c.chosen : "(unset)") << " " << c.programDirectory;
}

}  // namespace
}  // namespace realm
