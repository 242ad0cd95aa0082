// The scripts the install puts among the examples, run as a BBS runs them:
// Envy's entry with a node number and a fake Envy directory, WWIV's with
// its drop file in seconds, and the check made during a call. Each is the
// installed copy, with the settings the guide tells the sysop to change
// changed, and runs the door of the same install (into a scratch prefix).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "guide_pages.hpp"
#include "door/check_report_lines.hpp"
#include "support/fixture.hpp"

namespace realm::e2e {
namespace {

class WrapperScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(installedFor((dir_.path() / "prefix").string(), {}));
    makeGame(game(), 0);
    placeFile(game() / "Config.dor", door32ConfigNaming("Night Owl"));
  }

  std::filesystem::path game() const { return dir_.path() / "game"; }
  std::filesystem::path examples() const { return dir_.path() / "prefix/share/realmholds/examples"; }

  // The installed `script` copied with its `from` settings set to `to`, as
  // the sysop's copy in /usr/local/bin.
  std::filesystem::path sysopsCopy(const std::string& script, const std::vector<std::pair<std::string, std::string>>& settings) {
    std::string text = fileText(examples() / script);
    for (const auto& [from, to] : settings) {
      EXPECT_NE(text.find(from), std::string::npos) << script << " has no " << from;
      text = replacedAll(text, from, to);
    }
    const std::filesystem::path copy = dir_.path() / script;
    placeFile(copy, text);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    return copy;
  }

  std::filesystem::path envyScript() {
    return sysopsCopy("realmholds-envy",
                      {{"envy=/opt/envy", "envy=" + envy().string()}, {"game=/var/games/realmholds", "game=" + game().string()}});
  }
  std::filesystem::path envy() const { return dir_.path() / "envy"; }
  std::filesystem::path nodeDir(const std::string& node) const { return envy() / "run" / "tmp" / node; }

  testing::TempDir dir_;
};

// A DOOR32.SYS as Envy writes it: comm type 0 (Envy keeps the socket) for
// Ann Lee, logged in as "annie", `timeLeft` on line 9.
std::string envyDoor32(const std::string& timeLeft = "60") {
  return dropFile({"0", "0", "38400", "Envy 1.0", "7", "ann lee", "annie", "50", timeLeft, "1", "3"});
}

TEST_F(WrapperScripts, EnvysEntryRunsTheDoorOnTheNodesDropFile) {
  placeFile(nodeDir("3") / "door32.sys", envyDoor32());
  const testing::ProgramRun run = testing::runProgram({envyScript().string(), "3", "--check"});
  const std::string report = testing::joinedCheckReport(run.output);
  EXPECT_NE(report.find("Drop file:      " + (nodeDir("3") / "door32.sys").string() + ", read as BBS type 8"),
            std::string::npos)
      << testing::describe(run);
  EXPECT_NE(run.output.find("Caller:         \"ANNIE\""), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Node:           3"), std::string::npos) << run.output;
}

TEST_F(WrapperScripts, EnvysEntryTakesTheDoorSysWhenTheNodeHasOnlyThat) {
  placeFile(nodeDir("4") / "door.sys",
            dropFile({"COM0:", "38400", "8", "4", "38400", "Y", "Y", "Y", "Y", "Ann Lee", "Town", "", "", "", "10", "1", "",
                      "3600", "60", "GR"}));
  const testing::ProgramRun run = testing::runProgram({envyScript().string(), "4", "--check"});
  EXPECT_NE(testing::joinedCheckReport(run.output)
                .find("Drop file:      " + (nodeDir("4") / "door.sys").string() + ", read as BBS type 9"),
            std::string::npos)
      << testing::describe(run);
}

TEST_F(WrapperScripts, EnvysEntryRefusesANodeThatIsNotANumber) {
  // Each would name a file outside the node's directory, or none at all.
  placeFile(nodeDir("3") / "door32.sys", envyDoor32());
  placeFile(envy() / "run" / "door32.sys", envyDoor32());
  const std::filesystem::path script = envyScript();
  for (const char* node : {"", "../3", "3/..", "..", "-3", "3 ", " 3", "3a", "+3", "123456", "3\n", "*"}) {
    const testing::ProgramRun run = testing::runProgram({script.string(), node, "--check"});
    EXPECT_EQ(run.status, 2) << "node \"" << node << "\"\n" << testing::describe(run);
    EXPECT_EQ(run.output, "") << "node \"" << node << "\": the door ran";
    EXPECT_NE(run.errors.find("the node must be a number"), std::string::npos) << run.errors;
  }
  const testing::ProgramRun none = testing::runProgram({script.string()});
  EXPECT_EQ(none.status, 2) << testing::describe(none);
}

TEST_F(WrapperScripts, WwivsEntryGivesTheDoorWwivsSecondsAsMinutes) {
  const std::filesystem::path script = sysopsCopy("realmholds-wwiv", {{"game=/var/games/realmholds", "game=" + game().string()}});
  const std::filesystem::path drop = dir_.path() / "wwiv" / "temp" / "door32.sys";
  placeFile(drop, envyDoor32("3600"));
  const testing::ProgramRun run = testing::runProgram({script.string(), drop.string(), "--check"});
  EXPECT_NE(run.output.find("Minutes left:   60\n"), std::string::npos) << testing::describe(run);
  EXPECT_EQ(fileText(drop), envyDoor32("60")) << "the line ends stay CR LF";
  // The whole entry fits the 78 characters WWIV's chain editor keeps.
  EXPECT_LE(std::string("/usr/local/bin/realmholds-wwiv %E").size(), 78u);

  const testing::ProgramRun missing = testing::runProgram({script.string(), (dir_.path() / "none").string()});
  EXPECT_EQ(missing.status, 2) << testing::describe(missing);
  EXPECT_EQ(missing.output, "");
}

TEST_F(WrapperScripts, TheCheckedEntrySavesTheCheckThenPlaysTheVisit) {
  const std::filesystem::path drop = dir_.path() / "node1" / "door32.sys";
  placeFile(drop, envyDoor32());
  const std::filesystem::path reports = dir_.path() / "tmp";
  std::filesystem::create_directories(reports);
  const testing::ProgramRun run = testing::runProgram(
      {(examples() / "realmholds-check").string(), "--game=" + game().string(), "--dropfile=" + drop.string()},
      {"TMPDIR=" + reports.string()});

  std::vector<std::filesystem::path> saved;
  for (const auto& entry : std::filesystem::directory_iterator(reports)) saved.push_back(entry.path());
  ASSERT_EQ(saved.size(), 1u) << testing::describe(run);
  EXPECT_TRUE(saved[0].filename().string().starts_with("realmholds-check.")) << saved[0];
  EXPECT_NE(fileText(saved[0]).find("Caller:         \"ANNIE\""), std::string::npos) << fileText(saved[0]);
  // Nothing of the check reached the caller's line (standard output and
  // error both, as a BBS's terminal is both); the visit then ran (and found
  // no caller on /dev/null), so the visit log has its line.
  EXPECT_EQ(run.output.find("set-up check"), std::string::npos) << run.output;
  EXPECT_EQ(run.errors.find("set-up check"), std::string::npos) << run.errors;
  EXPECT_NE(fileText(game() / "REALMHLD.LOG").find("ANNIE"), std::string::npos) << testing::describe(run);
}

}  // namespace
}  // namespace realm::e2e
