// The sysop's message of the day in a whole visit of the built door: shown
// after the title's pause and before the loading line, paused for a key;
// without a message, or with an empty one or none a file can be, the visit
// is byte for byte what it was.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/directory_snapshot.hpp"
#include "visit_steps.hpp"

namespace realm {
namespace {

using e2e::Connection;
using e2e::DoorVisit;

constexpr const char* kLoading = "Standby, Loading Realmholds data files";

// A visit that passes the title, then (`motdShown`) the message's pause,
// takes the nation offered and quits: everything the caller was sent.
std::string visitBytes(const std::filesystem::path& dir, bool motdShown) {
  DoorVisit visit = e2e::startDoor(dir);
  Connection& caller = visit.caller();
  EXPECT_TRUE(caller.waitFor("(-*-)") && caller.type("x")) << visit.describe();
  if (motdShown) {
    EXPECT_TRUE(caller.waitFor("(-*-)") && caller.type("x")) << visit.describe();
  }
  EXPECT_TRUE(caller.waitFor("Do you wish to take control of it? ") && caller.type("N")) << visit.describe();
  EXPECT_TRUE(visit.end(10000).exitedWith(0)) << visit.describe();
  return caller.bytes();
}

TEST(MessageOfTheDayVisit, ShownBetweenTheTitleAndTheLoadingLine) {
  testing::TempDir game;
  e2e::prepareGame(game.path());
  e2e::writeFile(game.path() / "MOTD", "Tournament on Friday.\r\nBring your generals.\r\n");
  const std::string plain = e2e::plainText(visitBytes(game.path(), true));
  const std::size_t title = plain.find("(-*-)");
  const std::size_t message = plain.find("Tournament on Friday.\nBring your generals.\n(-*-)");
  const std::size_t loading = plain.find(kLoading);
  ASSERT_NE(message, std::string::npos) << plain;
  EXPECT_LT(title, message);
  EXPECT_LT(message, loading);
  EXPECT_EQ(plain.find("Tournament", message + 1), std::string::npos);  // once
}

TEST(MessageOfTheDayVisit, WithoutOneOrWithAnEmptyOneOrAFifoTheVisitIsByteForByteAsBefore) {
  testing::TempDir game;
  e2e::prepareGame(game.path());
  const testing::DirectorySnapshot start = testing::snapshotDirectory(game.path());
  const std::string without = visitBytes(game.path(), false);
  testing::restoreDirectory(game.path(), start);
  ASSERT_NE(without.find(kLoading), std::string::npos);
  // A FIFO nobody writes to would hold a plain open() for ever.
  for (const std::string left : {"an empty file", "a directory", "a FIFO"}) {
    SCOPED_TRACE(left);
    testing::restoreDirectory(game.path(), start);
    if (left == "an empty file")
      e2e::writeFile(game.path() / "MOTD", "");
    else if (left == "a directory")
      std::filesystem::create_directory(game.path() / "MOTD");
    else
      ASSERT_EQ(::mkfifo((game.path() / "MOTD").c_str(), 0600), 0);
    EXPECT_EQ(visitBytes(game.path(), false), without);
    std::filesystem::remove(game.path() / "MOTD");
    testing::restoreDirectory(game.path(), start);
  }
}

}  // namespace
}  // namespace realm
