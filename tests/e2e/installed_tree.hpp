#pragma once
// An installed Realmholds: the files an install puts under its prefix, and
// a game made and played with the installed programs alone.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "game_directory.hpp"
#include "newgame/help_files.hpp"
#include "support/child_process.hpp"
#include "visit_steps.hpp"

namespace realm::e2e {

inline const std::filesystem::path kShippedHelp = REALM_SOURCE_DIR "/data/help";

// The examples a sysop copies into place: cron, systemd, logrotate,
// Synchronet's installer, the league's cron lines and binkd configuration,
// and the scripts for a checked call, Envy and WWIV.
inline constexpr std::array<std::string_view, 10> kExampleNames = {
    "install-xtrn.ini",      "realmholds-bulletins.service", "realmholds-bulletins.timer", "realmholds.cron",
    "realmholds.logrotate",  "realmholds-league.cron",       "realmholds-binkd.conf",      "realmholds-check",
    "realmholds-envy",       "realmholds-wwiv"};
// The scripts among them, installed to be run.
inline constexpr std::array<std::string_view, 3> kExampleScripts = {"realmholds-check", "realmholds-envy",
                                                                    "realmholds-wwiv"};
// The sysop's guide, in docs/ beside the README.
inline constexpr std::array<std::string_view, 10> kGuidePages = {
    "installing.md", "bbs.md", "callers-line.md", "multi-node.md", "console.md", "keeping.md",
    "leagues.md",    "troubleshooting.md", "QUIRKS.md", "POLICY.md"};

// The files under an install prefix, relative to it; the manual pages end
// in `manSuffix` (".gz" in the Debian package).
inline std::set<std::string> installedFiles(const std::string& manSuffix = "") {
  std::set<std::string> files{"games/realmholds",
                              "games/realmholds-newgame",
                              "games/realmholds-admin",
                              "games/realmholds-league",
                              "share/man/man6/realmholds.6" + manSuffix,
                              "share/man/man6/realmholds-newgame.6" + manSuffix,
                              "share/man/man6/realmholds-admin.6" + manSuffix,
                              "share/man/man6/realmholds-league.6" + manSuffix};
  for (const char* doc : {"LICENSE", "README.md", "NEWS.md"}) files.insert(std::string("share/doc/realmholds/") + doc);
  for (std::string_view page : kGuidePages) files.insert("share/doc/realmholds/docs/" + std::string(page));
  for (std::string_view name : shippedHelpFileNames()) files.insert("share/realmholds/help/" + std::string(name));
  for (std::string_view name : kExampleNames) files.insert("share/realmholds/examples/" + std::string(name));
  return files;
}

// Every file (or symlink) below `root`, as a path relative to it.
inline std::set<std::string> filesUnder(const std::filesystem::path& root) {
  std::set<std::string> files;
  std::error_code missing;
  for (auto it = std::filesystem::recursive_directory_iterator(root, missing);
       it != std::filesystem::recursive_directory_iterator(); ++it)
    if (!it->is_directory()) files.insert(it->path().lexically_relative(root).string());
  return files;
}

// True when every help file a game gets (`names`) is in `dir` with the
// shipped text.
inline ::testing::AssertionResult holdsTheShippedHelp(const std::filesystem::path& dir,
                                                      const std::vector<std::string_view>& names = {
                                                          kGameHelpFileNames.begin(), kGameHelpFileNames.end()}) {
  for (std::string_view name : names)
    if (fileText(dir / name) != fileText(kShippedHelp / name))
      return ::testing::AssertionFailure() << std::string(name) << " in " << dir << " is not the shipped one";
  return ::testing::AssertionSuccess();
}

// A sysop's first game with the programs in `programs`: a new game written
// over the one a BBS node was set up with (the restart a sysop makes), its
// help files found by the installed new-game program itself, and one visit
// in which the caller takes a nation, reads the basic help and quits.
inline void playFirstGame(const std::filesystem::path& programs, const std::filesystem::path& dir) {
  prepareGame(dir);
  const testing::ProgramRun newGame = testing::runProgram(
      {(programs / "realmholds-newgame").string(), dir.string(), "--seed", "11"}, {"REALMHOLDS_HELP_DIR"});
  ASSERT_EQ(newGame.status, 0) << testing::describe(newGame);
  EXPECT_EQ(newGame.errors, "");
  EXPECT_TRUE(holdsTheShippedHelp(dir));

  DoorVisit visit = startDoor(dir, {(programs / "realmholds").string(), "1"});
  ASSERT_TRUE(visit.started());
  Connection& caller = visit.caller();
  ASSERT_TRUE(reachDepartmentMenu(caller)) << visit.describe();
  ASSERT_TRUE(caller.type("H"));
  EXPECT_TRUE(caller.waitFor("REALMHOLDS  -  BASIC HELP")) << visit.describe();
  ASSERT_TRUE(caller.waitFor("W,?] ")) << visit.describe();
  ASSERT_TRUE(caller.type("Q") && caller.waitFor("sure? ") && caller.type("Y"));
  const ChildEnd end = visit.end(10000);
  EXPECT_TRUE(end.exitedWith(0)) << visit.describe();
}

}  // namespace realm::e2e
