// A game directory root made for itself ("sudo realmholds-newgame" where
// the directory did not yet exist), played by the door's own account: the
// visit stops on the first file it may not use, and the sysop is told
// whose the file is, which account the door runs as and the chown that
// mends it, before the run-time report as ever; the check says the same.

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "door/check_report_lines.hpp"
#include "game_directory.hpp"
#include "support/fixture.hpp"
#include "visit_steps.hpp"

namespace realm::e2e {
namespace {

const std::vector<std::string> kAsNobody{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};

std::vector<std::string> asNobody(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), kAsNobody.begin(), kAsNobody.end());
  return arguments;
}

// "and the door runs as nobody; run: sudo chown -R nobody:", as this
// system names uid 65534 (an account with no name has its group named).
std::string runsAsNobody() {
  const passwd* entry = ::getpwuid(65534);
  const std::string name = entry ? entry->pw_name : "65534";
  return "and the door runs as " + name + "; run: sudo chown -R " + name + (entry ? ":" : ":65534");
}

// A new game root made, with the BBS's DORINFO1.DEF, in a directory the
// door's account may reach.
std::filesystem::path rootsGame(const testing::TempDir& top) {
  EXPECT_EQ(::chmod(top.path().c_str(), 0755), 0);
  const std::filesystem::path game = top.path() / "game";
  const testing::ProgramRun made = testing::runProgram({kNewGameProgram, game.string(), "--seed", "11"});
  EXPECT_EQ(made.status, 0) << testing::describe(made);
  writeFile(game / "DORINFO1.DEF",
            "Night Owl\r\nSam\r\nSysop\r\nCOM1\r\n19200 BAUD,N,8,1\r\n \r\nmary\r\njones\r\nSpringfield\r\n2\r\n30\r\n60\r\n");
  return game;
}

TEST(DoorAccountOwner, AGameDirectoryOfRootsIsNamedWithItsOwnerAndTheChownThatMendsIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as another account takes root";
  testing::TempDir top;
  const std::filesystem::path game = rootsGame(top);
  const std::string advice = "The game directory " + game.string() +
                             " belongs to root:root " + runsAsNobody() + " " +
                             game.string();

  // The first visit would write Config.dor.
  const testing::ProgramRun visit = testing::runProgram(asNobody({kDoorProgram, "1"}), {}, kStepMs, game);
  EXPECT_EQ(visit.status, 13) << testing::describe(visit);
  EXPECT_NE(visit.errors.find(advice + "\nRuntime error 13 at Config.dor.\n"), std::string::npos)
      << testing::describe(visit);

  const testing::ProgramRun check = testing::runProgram(asNobody({kDoorProgram, "--check", "1"}), {}, kStepMs, game);
  EXPECT_EQ(check.status, 13) << testing::describe(check);
  EXPECT_NE(testing::joinedCheckReport(check.output)
                .find("\nConfig.dor:     not there, and a visit cannot write it\n" + advice +
                      "\nRuntime error 13 at Config.dor.\nResult:         a visit would stop here with exit code 13\n"),
            std::string::npos)
      << check.output;
  EXPECT_FALSE(std::filesystem::exists(game / "Config.dor"));
}

TEST(DoorAccountOwner, AWorldFileOfRootsIsNamedWithItsOwnerAndTheChownThatMendsIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as another account takes root";
  testing::TempDir top;
  const std::filesystem::path game = rootsGame(top);
  writeFile(game / "Config.dor",
            "Sam\r\nSysop\r\nNight Owl\r\n7 Rbbs-pc 16.1\r\n0\r\nYES\r\n7\r\n0\r\n0\r\n7\r\nYES\r\nYES\r\nYES\r\n"
            "1024\r\n1024\r\n0\r\n7\r\n15\r\nYES\r\n");
  // The sysop gave the directory to the account, but for one file.
  for (const auto& entry : std::filesystem::directory_iterator(game))
    ASSERT_EQ(::chown(entry.path().c_str(), 65534, 65534), 0) << entry.path();
  ASSERT_EQ(::chown(game.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chown((game / "NATIONS.RLM").c_str(), 0, 0), 0);
  const std::string advice = "NATIONS.RLM belongs to root:root " + runsAsNobody() + " " + game.string();

  {
    DoorVisit visit = startDoor(game, asNobody({kDoorProgram, "1"}));
    ASSERT_TRUE(visit.caller().waitFor("(-*-)") && visit.caller().type("x")) << visit.describe();
    EXPECT_TRUE(visit.end(kStepMs).exitedWith(13)) << visit.describe();
    EXPECT_NE(visit.door().errors().find(advice + "\nRuntime error 13 at NATIONS.RLM.\n"), std::string::npos)
        << visit.describe();
  }
  EXPECT_NE(fileText(game / "REALMHLD.LOG").find("Runtime error 13 at NATIONS.RLM. " + advice), std::string::npos)
      << fileText(game / "REALMHLD.LOG");

  const testing::ProgramRun check = testing::runProgram(asNobody({kDoorProgram, "--check", "1"}),
                                                        {}, kStepMs, game);
  EXPECT_EQ(check.status, 13) << testing::describe(check);
  EXPECT_NE(testing::joinedCheckReport(check.output)
                .find("\nGame files:     NATIONS.RLM: a visit cannot open it for reading and writing\n" + advice +
                      "\nRuntime error 13 at NATIONS.RLM.\nResult:         a visit would stop here with exit code 13\n"),
            std::string::npos)
      << check.output;
}

}  // namespace
}  // namespace realm::e2e
