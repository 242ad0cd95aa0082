#include <sys/stat.h>

#include <gtest/gtest.h>

#include "piped_door.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

// A door started with nothing but standard input, output and error opens
// its lock file as descriptor 3. A DOOR32.SYS that names descriptor 3 as
// the caller's serial line once had the screens written into the lock file
// and the caller shown nothing; the door now plays on standard I/O.
TEST(OwnDescriptors, MendedADropFileHandleNamingTheLockFileIsNoLine) {
  testing::TempDir game;
  testing::TempDir scratch;
  e2e::prepareGame(game.path());
  e2e::writeFile(scratch.path() / "DOOR32.SYS",
                 "1\r\n3\r\n38400\r\nNight Owl\r\n7\r\nMary Jones\r\nmary\r\n30\r\n60\r\n1\r\n1\r\n");
  e2e::PipedDoor door(game.path(), scratch.path() / "errors",
                      {e2e::kDoorProgram, "--dropfile=" + (scratch.path() / "DOOR32.SYS").string()});
  ASSERT_TRUE(e2e::reachDepartmentMenu(door)) << door.plain();
  door.type("QY");
  const e2e::DoorEnd end = door.waitEnd(10000);
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(std::filesystem::file_size(game.path() / "REALMHLD.LCK"), 0u);
}

// The command line's own line choices that would write the screens into a
// file the door has or can reach: each is refused before anything is read.
TEST(OwnDescriptors, MendedALineTheDoorWasNotGivenIsRefused) {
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
    e2e::PipedDoor door(game.path(), scratch.path() / "errors", {e2e::kDoorProgram, row.option, "1"});
    ASSERT_TRUE(door.started());
    const e2e::DoorEnd end = door.waitEnd(10000);
    EXPECT_TRUE(end.ended);
    EXPECT_EQ(end.code, 1);
    EXPECT_NE(e2e::fileText(scratch.path() / "errors").find(row.error), std::string::npos)
        << e2e::fileText(scratch.path() / "errors");
    EXPECT_EQ(door.output(), "");
    EXPECT_EQ(std::filesystem::file_size(target), 0u);
    EXPECT_FALSE(std::filesystem::exists(game.path() / "REALMHLD.LCK"));
  }
}

// A lock file that cannot be made is reported as any other game file: one
// run-time line on standard error and its code, never an abort.
TEST(LockFile, MendedALockFileThatCannotBeMadeIsARunTimeError) {
  testing::TempDir game;
  testing::TempDir scratch;
  e2e::prepareGame(game.path());
  std::filesystem::remove(game.path() / "REALMHLD.LCK");  // the new game's
  std::filesystem::create_directory(game.path() / "REALMHLD.LCK");
  e2e::PipedDoor door(game.path(), scratch.path() / "errors");
  ASSERT_TRUE(door.started());
  const e2e::DoorEnd end = door.waitEnd(10000);
  EXPECT_TRUE(end.ended);
  EXPECT_FALSE(end.signalled);
  EXPECT_EQ(end.code, 21);  // EISDIR
  EXPECT_EQ(e2e::fileText(scratch.path() / "errors"), "Runtime error 21 at REALMHLD.LCK.\n");
}

}  // namespace
}  // namespace realm
