// The Debian package made from this build by packaging/build-deb.sh, as
// `make deb` makes it (from its own build there): what it holds, a game
// played with the programs it installs, and lintian's verdict.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "installed_tree.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

// Makes the package into `dir`; its path, or empty (with a test failure).
// The package is compressed quickly: only its contents are tested here.
std::string makePackage(const std::filesystem::path& dir) {
  const testing::ProgramRun run =
      testing::runProgram({REALM_SOURCE_DIR "/packaging/build-deb.sh", REALM_BINARY_DIR, dir.string()},
                          {"DPKG_DEB_COMPRESSOR_TYPE=gzip", "DPKG_DEB_COMPRESSOR_LEVEL=1"});
  EXPECT_EQ(run.status, 0) << testing::describe(run);
  EXPECT_EQ(run.errors, "");
  if (run.status != 0 || run.output.empty()) return "";
  return run.output.substr(0, run.output.find('\n'));
}

// The first of Debian's packaging tools that is missing, or empty.
std::string missingPackagingTool() {
  for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps"})
    if (!testing::programFound(tool)) return tool;
  return "";
}

TEST(DebPackage, InstallsTheFilesUnderUsrAndItsProgramsPlay) {
  if (const std::string tool = missingPackagingTool(); !tool.empty()) GTEST_SKIP() << tool << " is not installed";
  testing::TempDir dir;
  const std::string package = makePackage(dir.path());
  ASSERT_FALSE(package.empty());

  const testing::ProgramRun control = testing::runProgram({"dpkg-deb", "-I", package, "control"});
  ASSERT_EQ(control.status, 0) << testing::describe(control);
  const std::string architecture = testing::runProgram({"dpkg", "--print-architecture"}).output;
  for (const std::string& field :
       {std::string("Package: realmholds\n"), std::string("Section: games\n"), "Architecture: " + architecture,
        std::string("Depends: "), std::string("libc6 (>= ")})
    EXPECT_NE(control.output.find(field), std::string::npos) << field << "\n" << control.output;

  // Every entry is root's; the files are those of an install under /usr,
  // with the manual pages compressed, and the copyright and changelog.
  const testing::ProgramRun contents = testing::runProgram({"dpkg-deb", "-c", package});
  ASSERT_EQ(contents.status, 0) << testing::describe(contents);
  std::set<std::string> files;
  std::istringstream lines(contents.output);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_NE(line.find(" root/root "), std::string::npos) << line;
    if (line[0] == '-') files.insert(line.substr(line.find("./usr/") + 2));
  }
  std::set<std::string> expected{"usr/share/doc/realmholds/copyright", "usr/share/doc/realmholds/changelog.gz"};
  for (const std::string& file : e2e::installedFiles(".gz")) expected.insert("usr/" + file);
  EXPECT_EQ(files, expected);

  // Unpacked into a scratch root, the programs make a game and play it.
  const testing::ProgramRun unpack = testing::runProgram({"dpkg-deb", "-x", package, (dir.path() / "root").string()});
  ASSERT_EQ(unpack.status, 0) << testing::describe(unpack);
  e2e::playFirstGame(dir.path() / "root" / "usr" / "games", dir.path() / "game");
}

TEST(DebPackage, LintianFindsNoError) {
  if (const std::string tool = missingPackagingTool(); !tool.empty()) GTEST_SKIP() << tool << " is not installed";
  if (!testing::programFound("lintian")) GTEST_SKIP() << "lintian is not installed";
  testing::TempDir dir;
  const std::string package = makePackage(dir.path());
  ASSERT_FALSE(package.empty());
  const testing::ProgramRun lintian = testing::runProgram({"lintian", "--fail-on", "error", "--allow-root", package});
  EXPECT_EQ(lintian.status, 0) << testing::describe(lintian);
  EXPECT_EQ(lintian.output.find("E: "), std::string::npos) << lintian.output;
}

}  // namespace
}  // namespace realm
