#include <gtest/gtest.h>

#include "game_directory.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

using e2e::CallerLine;
using e2e::Connection;

struct SocketVisit {
  testing::TempDir game;
  CallerLine line = CallerLine::socketPair(3);
  testing::Child door;  // after the line: killed before the line closes

  SocketVisit() {
    e2e::prepareGame(game.path());
    door = line.start({.arguments = {e2e::kDoorProgram, "--line=fd:3", "1"}, .directory = game.path()});
  }
};

TEST(SocketVisit, AVisitIsPlayedWithAnsiColoursOnTheSocket) {
  SocketVisit visit;
  ASSERT_TRUE(visit.door.started());
  Connection& caller = visit.line.caller;
  ASSERT_TRUE(caller.waitFor("(-*-)")) << caller.plain() << "\n" << visit.door.describe();
  caller.type("x");
  ASSERT_TRUE(caller.waitFor("Do you wish to take control of it? ")) << caller.plain();
  caller.type("Y");
  ASSERT_TRUE(caller.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ")) << caller.plain();
  caller.type("Q");
  ASSERT_TRUE(caller.waitFor("Are you sure? ")) << caller.plain();
  caller.type("Y");
  ASSERT_TRUE(caller.waitFor("* * * Saving * * *")) << caller.plain();
  EXPECT_EQ(visit.door.endWithin(10000).status(), 0) << visit.door.describe();

  // The default colours at the start, and the menu prompt's colour 4.
  EXPECT_EQ(caller.bytes().substr(0, 13), "\x1b[00;37m\x1b[40m");
  EXPECT_NE(caller.bytes().find("\x1b[00;31mDepartment [A,D,E,H,I,M,N,P,Q,S,W,?] "), std::string::npos);
  // The door kit's own messages stay on the local screen; with no sysop
  // terminal nothing at all is written to standard output.
  for (const char* local : {"Realmholds door kit", "Com port information", "Fossil", "De-initializing"})
    EXPECT_EQ(caller.plain().find(local), std::string::npos) << local;
  EXPECT_EQ(visit.door.output(), "");
  EXPECT_EQ(visit.door.errors(), "");
}

TEST(SocketVisit, ClosingTheCallersSideEndsTheDoorWithinASecondWithoutSaving) {
  SocketVisit visit;
  ASSERT_TRUE(visit.door.started());
  Connection& caller = visit.line.caller;
  ASSERT_TRUE(caller.waitFor("(-*-)")) << caller.plain() << "\n" << visit.door.describe();
  caller.type("x");
  ASSERT_TRUE(caller.waitFor("Do you wish to take control of it? ")) << caller.plain();
  const auto before = e2e::gameFiles(visit.game.path());

  caller.hangUp();
  EXPECT_EQ(visit.door.endWithin(1000).status(), 0) << visit.door.describe();
  EXPECT_EQ(e2e::gameFiles(visit.game.path()), before);
}

}  // namespace
}  // namespace realm
