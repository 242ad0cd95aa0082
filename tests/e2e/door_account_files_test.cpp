// A game directory the sysop keeps for the door's account, set up and
// played by root: every file the programs make there anew is the
// account's, and the door then plays under that account.

#include <sys/stat.h>
#include <unistd.h>

#include "game_directory.hpp"
#include "support/fixture.hpp"
#include "visit_steps.hpp"

namespace realm::e2e {
namespace {

constexpr uid_t kDoorAccount = 65534;  // nobody
constexpr gid_t kDoorGroup = 65534;    // nogroup

struct Owner {
  uid_t uid = 0;
  gid_t gid = 0;
  bool operator==(const Owner&) const = default;
};

Owner ownerOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return {static_cast<uid_t>(-1), static_cast<gid_t>(-1)};
  return {info.st_uid, info.st_gid};
}

// Mary Jones passes the title and quits, saving; the visit ends in order.
bool visitAndQuit(DoorVisit visit) {
  Connection& caller = visit.caller();
  for (const VisitStep& step : {VisitStep{"(-*-)", "x"}, {"W,?] ", "Q"}, {"sure? ", "Y"}})
    if (!caller.waitFor(step.prompt) || !caller.type(step.keys)) return false;
  return visit.end(kStepMs).exitedWith(0);
}

TEST(DoorAccountFiles, FilesRootMakesInTheDoorAccountsDirectoryAreItsAndTheDoorPlaysThere) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file away takes root";
  testing::TempDir top;
  ASSERT_EQ(::chmod(top.path().c_str(), 0755), 0);
  const std::filesystem::path bbs = top.path() / "bbs";
  std::filesystem::create_directory(bbs);
  ASSERT_EQ(::chown(bbs.c_str(), kDoorAccount, kDoorGroup), 0);
  const std::filesystem::path game = bbs / "game";

  // The sysop, as root: a new game in a directory made for it...
  const testing::ProgramRun made = testing::runProgram({kNewGameProgram, game.string(), "--seed", "11"});
  ASSERT_EQ(made.status, 0) << testing::describe(made);
  // ...a first start of the door, which makes Config.dor and finds no
  // caller...
  writeFile(game / "DORINFO1.DEF",
            "Night Owl\r\nSam\r\nSysop\r\nCOM1\r\n19200 BAUD,N,8,1\r\n \r\nmary\r\njones\r\nSpringfield\r\n2\r\n30\r\n60\r\n");
  const testing::ProgramRun first = testing::runProgram({kDoorProgram, "1"}, {}, kStepMs, game);
  ASSERT_TRUE(std::filesystem::exists(game / "Config.dor")) << testing::describe(first);
  // ...set up for the BBS (written over, it stays whose it is), and a visit.
  writeFile(game / "Config.dor",
            "Sam\r\nSysop\r\nNight Owl\r\n7 Rbbs-pc 16.1\r\n0\r\nYES\r\n7\r\n0\r\n0\r\n7\r\nYES\r\nYES\r\nYES\r\n"
            "1024\r\n1024\r\n0\r\n7\r\n15\r\nYES\r\n");
  {
    DoorVisit visit = startDoor(game);
    ASSERT_TRUE(reachDepartmentMenu(visit.caller())) << visit.describe();
    ASSERT_TRUE(visit.caller().type("Q") && visit.caller().waitFor("sure? ") && visit.caller().type("Y"));
    ASSERT_TRUE(visit.end(kStepMs).exitedWith(0)) << visit.describe();
  }

  const Owner account{kDoorAccount, kDoorGroup};
  const char* const kMadeAnew[] = {".",           "REALMHLD.LCK", "REALMHLD.JNL", "REALMHLD.LOG", "Config.dor",
                                   "NATIONS.RLM", "REGIONS.RLM",  "WORLD.RLM",    "MESSAGES.RLM", "TRASHCAN.RLM",
                                   "THISYEAR.RLM", "LASTYEAR.RLM", "HELPB"};
  for (const char* name : kMadeAnew) EXPECT_EQ(ownerOf(game / name), account) << name;
  // Nothing else the programs made is root's (DORINFO1.DEF is the test's).
  for (const auto& entry : std::filesystem::directory_iterator(game)) {
    if (entry.path().filename() == "DORINFO1.DEF") continue;
    EXPECT_EQ(ownerOf(entry.path()), account) << entry.path().filename();
  }

  // The door under the account plays, saves and logs.
  const std::string logBefore = fileText(game / "REALMHLD.LOG");
  ASSERT_TRUE(visitAndQuit(startDoor(game, {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--",
                                            kDoorProgram, "1"})));
  EXPECT_GT(fileText(game / "REALMHLD.LOG").size(), logBefore.size());
  EXPECT_NE(nationRuledBy(game, "Mary Jones #1"), 0);
}

}  // namespace
}  // namespace realm::e2e
