// `make install` into a DESTDIR and `make uninstall` after it, run as a
// sysop runs them, from a build directory of the test's own (the install
// manifest lives in the build directory, so no other test's install can
// change what this one removes).
#include <gtest/gtest.h>

#include "installed_tree.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

// Long enough for a whole build on a two-core machine busy with the other
// tests (the test's own limit, in tests/CMakeLists.txt, is longer still).
constexpr int kBuildMs = 900000;

// The make of the Makefile, with nothing of an outer make (its job server)
// passed on.
testing::ProgramRun runMake(const std::vector<std::string>& goalAndVariables, int timeoutMs) {
  std::vector<std::string> arguments{"make", "--no-print-directory", "-C", REALM_SOURCE_DIR};
  arguments.insert(arguments.end(), goalAndVariables.begin(), goalAndVariables.end());
  return testing::runProgram(arguments, {"MAKEFLAGS", "MFLAGS", "MAKELEVEL", "DESTDIR"}, timeoutMs);
}

void placeFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  e2e::writeFile(path, text);
}

TEST(Uninstall, RemovesExactlyWhatMakeInstallPutInPlace) {
  testing::TempDir dir;
  const std::filesystem::path build = dir.path() / "build";
  const std::filesystem::path stage = dir.path() / "stage";
  const std::filesystem::path prefix = stage / "usr" / "local";
  // A Debug build without tests or benchmarks compiles fastest.
  const testing::ProgramRun configure =
      testing::runProgram({"cmake", "-S", REALM_SOURCE_DIR, "-B", build.string(), "-G", "Ninja",
                           "-DCMAKE_BUILD_TYPE=Debug", "-DREALM_TESTS=OFF", "-DREALM_BENCH=OFF"});
  ASSERT_EQ(configure.status, 0) << testing::describe(configure);

  // Another program's files in the shared directories, there before.
  placeFile(prefix / "games" / "othergame", "#!/bin/sh\n");
  placeFile(prefix / "share" / "man" / "man6" / "othergame.6", ".TH OTHERGAME 6\n");
  placeFile(prefix / "share" / "doc" / "othergame" / "README", "another game\n");
  const std::set<std::string> before = e2e::filesUnder(stage);

  const std::vector<std::string> variables{"BUILD=" + build.string(), "DESTDIR=" + stage.string(),
                                           "PREFIX=/usr/local", "JOBS=2"};
  std::vector<std::string> install{"install"};
  install.insert(install.end(), variables.begin(), variables.end());
  const testing::ProgramRun installed = runMake(install, kBuildMs);
  ASSERT_EQ(installed.status, 0) << testing::describe(installed);
  std::set<std::string> expected = before;
  for (const std::string& file : e2e::installedFiles()) expected.insert("usr/local/" + file);
  ASSERT_EQ(e2e::filesUnder(stage), expected);

  std::vector<std::string> uninstall{"uninstall"};
  uninstall.insert(uninstall.end(), variables.begin(), variables.end());
  const testing::ProgramRun removed = runMake(uninstall, 60000);
  ASSERT_EQ(removed.status, 0) << testing::describe(removed);
  EXPECT_EQ(e2e::filesUnder(stage), before);
  // Realmholds' own directories are gone; the shared ones stay.
  for (const char* own : {"share/realmholds", "share/doc/realmholds"})
    EXPECT_FALSE(std::filesystem::exists(prefix / own)) << own;
  for (const char* shared : {"games", "share/man/man6", "share/doc"})
    EXPECT_TRUE(std::filesystem::is_directory(prefix / shared)) << shared;

  // Nothing is left to remove a second time, and it says so.
  const testing::ProgramRun again = runMake(uninstall, 60000);
  EXPECT_NE(again.status, 0);
  EXPECT_NE(again.errors.find("no install to remove"), std::string::npos) << testing::describe(again);
  EXPECT_EQ(e2e::filesUnder(stage), before);
}

}  // namespace
}  // namespace realm
