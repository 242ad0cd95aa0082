// A Config.dor whose BBS type and port lines cannot be used leaves both
// unset: the door reads no drop file (here a KELPDOOR that a type 1 would
// read), so its caller has no minutes, and with the status line on the
// visit ends at the first wait for a key, in one piece.

#include <gtest/gtest.h>

#include "game_directory.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

using e2e::CallerLine;
using e2e::Connection;

// A KELPDOOR record of Ann Lee on the line at 2400 with 60 minutes, ANSI.
std::string kelpdoor() {
  std::string record(69, '\0');
  record[1] = static_cast<char>(2400 & 0xFF);
  record[2] = static_cast<char>(2400 >> 8);
  record[3] = 60;
  record[5] = 3;
  record.replace(6, 3, "Ann");
  record[36] = 3;
  record.replace(37, 3, "Lee");
  record[67] = 3;
  return record;
}

TEST(UnsetBbsType, NoDropFileIsReadAndTheVisitWithoutMinutesEndsAtOnce) {
  testing::TempDir game;
  e2e::prepareGame(game.path());
  e2e::writeFile(game.path() / "Config.dor",
                 "Sam\r\nSysop\r\nNight Owl\r\nKelpbbs\r\nCOM1\r\nYES\r\n7\r\n0\r\n0\r\n7\r\nYES\r\nYES\r\nYES\r\n"
                 "1024\r\n1024\r\n0\r\n7\r\n15\r\nYES\r\n");
  e2e::writeFile(game.path() / "KELPDOOR", kelpdoor());
  const auto before = e2e::gameFiles(game.path());
  CallerLine line = CallerLine::socketPair(3);
  testing::Child door = line.start({.arguments = {e2e::kDoorProgram, "--line=fd:3"}, .directory = game.path()});
  Connection& caller = line.caller;
  ASSERT_TRUE(door.started());
  ASSERT_TRUE(caller.waitFor("(*** Time limit exceeded ***)")) << caller.plain() << "\n" << door.describe();
  EXPECT_EQ(door.endWithin(10000).status(), 0) << door.describe();
  EXPECT_NE(caller.plain().find("(-*-)"), std::string::npos);  // the title came first
  EXPECT_EQ(caller.plain().find("Ann"), std::string::npos);
  EXPECT_EQ(e2e::gameFiles(game.path()), before);
  EXPECT_EQ(door.errors(), "");
  // The file keeps the lines as the sysop wrote them.
  EXPECT_NE(e2e::fileText(game.path() / "Config.dor").find("\r\nKelpbbs\r\nCOM1\r\n"), std::string::npos);
}

}  // namespace
}  // namespace realm
