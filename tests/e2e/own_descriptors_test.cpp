#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/fixture.hpp"
#include "visit_steps.hpp"

namespace realm {
namespace {

// A door started with nothing but standard input, output and error opens
// its lock file as descriptor 3. A DOOR32.SYS that names descriptor 3 as
// the caller's serial line once had the screens written into the lock file
// and the caller shown nothing; the door now plays on standard I/O.
TEST(OwnDescriptors, ADropFileHandleNamingTheLockFileIsNoLine) {
  testing::TempDir game;
  testing::TempDir scratch;
  e2e::prepareGame(game.path());
  e2e::writeFile(scratch.path() / "DOOR32.SYS",
                 "1\r\n3\r\n38400\r\nNight Owl\r\n7\r\nMary Jones\r\nmary\r\n30\r\n60\r\n1\r\n1\r\n");
  e2e::DoorVisit visit =
      e2e::startDoor(game.path(), {e2e::kDoorProgram, "--dropfile=" + (scratch.path() / "DOOR32.SYS").string()});
  ASSERT_TRUE(e2e::reachDepartmentMenu(visit.caller())) << visit.describe();
  visit.caller().type("QY");
  const e2e::ChildEnd end = visit.end(10000);
  EXPECT_TRUE(end.ended) << visit.describe();
  EXPECT_EQ(end.status(), 0) << visit.describe();
  EXPECT_EQ(std::filesystem::file_size(game.path() / "REALMHLD.LCK"), 0u);
}

// The command line's own line choices that would write the screens into a
// file the door has or can reach: each is refused before anything is read.
TEST(OwnDescriptors, ALineTheDoorWasNotGivenIsRefused) {
  testing::TempDir game;
  testing::TempDir scratch;
  e2e::prepareGame(game.path());
  // The new game's own lock file goes, so that one the door made shows.
  std::filesystem::remove(game.path() / "REALMHLD.LCK");
  const std::filesystem::path target = scratch.path() / "screens";
  e2e::writeFile(target, "");
  struct Row {
    const char* what;
    std::string option;
    const char* error;
  };
  const Row kRows[] = {
      {"a descriptor that is the door's own lock file", "--line=fd:3", "names no descriptor the door was given"},
      {"a device path that climbs out of /dev", "--line=/dev/.." + target.string(), "Bad line"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    e2e::DoorVisit visit = e2e::startDoor(game.path(), {e2e::kDoorProgram, row.option, "1"});
    ASSERT_TRUE(visit.started());
    const e2e::ChildEnd end = visit.end(10000);
    EXPECT_TRUE(end.ended);
    EXPECT_EQ(end.status(), 1) << visit.describe();
    const std::string errors = visit.door().errors();
    EXPECT_NE(errors.find(row.error), std::string::npos) << errors;
    EXPECT_EQ(visit.caller().bytes(), "");
    EXPECT_EQ(std::filesystem::file_size(target), 0u);
    EXPECT_FALSE(std::filesystem::exists(game.path() / "REALMHLD.LCK"));
  }
}

// A lock file that cannot be made is reported as any other game file: one
// run-time line on standard error and its code, never an abort.
TEST(LockFile, ALockFileThatCannotBeMadeIsARunTimeError) {
  testing::TempDir game;
  e2e::prepareGame(game.path());
  std::filesystem::remove(game.path() / "REALMHLD.LCK");  // the new game's
  std::filesystem::create_directory(game.path() / "REALMHLD.LCK");
  e2e::DoorVisit visit = e2e::startDoor(game.path());
  ASSERT_TRUE(visit.started());
  const e2e::ChildEnd end = visit.end(10000);
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(end.signal, 0) << visit.describe();
  EXPECT_EQ(end.code, 21);  // EISDIR
  EXPECT_EQ(visit.door().errors(), "Runtime error 21 at REALMHLD.LCK.\n");
}

}  // namespace
}  // namespace realm
