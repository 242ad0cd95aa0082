// The install rules, run against this build as `make install` runs them:
// into a scratch DESTDIR, under a prefix.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "installed_tree.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

// Installs this build below `destdir` under `prefix`.
testing::ProgramRun installBuild(const std::filesystem::path& destdir, const std::string& prefix) {
  return testing::runProgram({"cmake", "--install", REALM_BINARY_DIR, "--prefix", prefix},
                             {"DESTDIR=" + destdir.string()});
}

TEST(Install, PutsTheProgramsTheHelpFilesAndTheManualPagesUnderThePrefixOnly) {
  testing::TempDir dir;
  const testing::ProgramRun install = installBuild(dir.path() / "stage", "/opt/realm");
  ASSERT_EQ(install.status, 0) << testing::describe(install);

  // Nothing lands outside the prefix.
  std::set<std::string> expected;
  for (const std::string& file : e2e::installedFiles()) expected.insert("opt/realm/" + file);
  EXPECT_EQ(e2e::filesUnder(dir.path() / "stage"), expected);
  const std::filesystem::path prefix = dir.path() / "stage" / "opt" / "realm";
  for (const char* program : {"games/realmholds", "games/realmholds-newgame", "games/realmholds-admin"}) {
    struct stat info {};
    ASSERT_EQ(::stat((prefix / program).c_str(), &info), 0) << program;
    EXPECT_EQ(info.st_mode & 0777, 0755u) << program;
  }
  EXPECT_TRUE(e2e::holdsTheShippedHelp(prefix / "share" / "realmholds" / "help", shippedHelpFileNames()));
  // The examples name the programs where this install put them, under the
  // prefix and not below DESTDIR, and the scripts among them run.
  for (std::string_view example : e2e::kExampleNames) {
    const std::string text = e2e::fileText(prefix / "share" / "realmholds" / "examples" / example);
    for (const char* placeholder : {"@GAMES_DIR@", "@EXAMPLES_DIR@"})
      EXPECT_EQ(text.find(placeholder), std::string::npos) << example << " keeps " << placeholder;
    EXPECT_EQ(text.find("/usr/games/"), std::string::npos) << example;
    EXPECT_EQ(text.find(dir.path().string()), std::string::npos) << example << " names the DESTDIR";
  }
  for (const char* named : {"realmholds.cron", "realmholds-league.cron", "realmholds-check", "install-xtrn.ini"})
    EXPECT_NE(e2e::fileText(prefix / "share" / "realmholds" / "examples" / named).find("/opt/realm/games/realmholds"),
              std::string::npos)
        << named;
  for (std::string_view script : e2e::kExampleScripts) {
    struct stat info {};
    ASSERT_EQ(::stat((prefix / "share" / "realmholds" / "examples" / script).c_str(), &info), 0) << script;
    EXPECT_EQ(info.st_mode & 0777, 0755u) << script;
  }
  for (const char* page : {"realmholds.6", "realmholds-newgame.6", "realmholds-admin.6"})
    EXPECT_EQ(e2e::fileText(prefix / "share" / "man" / "man6" / page),
              e2e::fileText(std::filesystem::path(REALM_SOURCE_DIR) / "man" / page))
        << page;
}

TEST(Install, TheInstalledProgramsMakeAGameWithItsHelpAndPlayIt) {
  testing::TempDir dir;
  const testing::ProgramRun install = installBuild(dir.path() / "stage", "/usr");
  ASSERT_EQ(install.status, 0) << testing::describe(install);
  // No data/help beside the installed program: the help comes from the
  // share directory next to its games directory.
  ASSERT_FALSE(std::filesystem::exists(dir.path() / "stage" / "usr" / "games" / "data"));
  e2e::playFirstGame(dir.path() / "stage" / "usr" / "games", dir.path() / "game");
}

}  // namespace
}  // namespace realm
