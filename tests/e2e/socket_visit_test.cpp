#include <sys/socket.h>

#include <gtest/gtest.h>

#include "door_process.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

using e2e::CallerEnd;
using e2e::DoorProcess;

struct SocketVisit {
  testing::TempDir game;
  testing::TempDir scratch;
  std::unique_ptr<DoorProcess> door;
  std::unique_ptr<CallerEnd> caller;

  SocketVisit() {
    e2e::prepareGame(game.path());
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
    door = std::make_unique<DoorProcess>(game.path(), std::vector<std::string>{e2e::kDoorProgram, "--line=fd:3", "1"},
                                         fds[0], 3, scratch.path() / "output", scratch.path() / "errors");
    close(fds[0]);
    caller = std::make_unique<CallerEnd>(fds[1]);
  }
};

TEST(SocketVisit, AVisitIsPlayedWithAnsiColoursOnTheSocket) {
  SocketVisit visit;
  ASSERT_TRUE(visit.door && visit.door->started());
  CallerEnd& caller = *visit.caller;
  ASSERT_TRUE(caller.waitFor("(-*-)")) << caller.plain();
  caller.type("x");
  ASSERT_TRUE(caller.waitFor("Do you wish to take control of it? ")) << caller.plain();
  caller.type("Y");
  ASSERT_TRUE(caller.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ")) << caller.plain();
  caller.type("Q");
  ASSERT_TRUE(caller.waitFor("Are you sure? ")) << caller.plain();
  caller.type("Y");
  ASSERT_TRUE(caller.waitFor("* * * Saving * * *")) << caller.plain();
  EXPECT_EQ(visit.door->waitForExit(10000), 0);

  // The default colours at the start, and the menu prompt's colour 4.
  EXPECT_EQ(caller.output().substr(0, 13), "\x1b[00;37m\x1b[40m");
  EXPECT_NE(caller.output().find("\x1b[00;31mDepartment [A,D,E,H,I,M,N,P,Q,S,W,?] "), std::string::npos);
  // The door kit's own messages stay on the local screen; with no sysop
  // terminal nothing at all is written to standard output.
  for (const char* local : {"Realmholds door kit", "Com port information", "Fossil", "De-initializing"})
    EXPECT_EQ(caller.plain().find(local), std::string::npos) << local;
  EXPECT_EQ(e2e::fileText(visit.scratch.path() / "output"), "");
  EXPECT_EQ(e2e::fileText(visit.scratch.path() / "errors"), "");
}

TEST(SocketVisit, ClosingTheCallersSideEndsTheDoorWithinASecondWithoutSaving) {
  SocketVisit visit;
  ASSERT_TRUE(visit.door && visit.door->started());
  CallerEnd& caller = *visit.caller;
  ASSERT_TRUE(caller.waitFor("(-*-)")) << caller.plain();
  caller.type("x");
  ASSERT_TRUE(caller.waitFor("Do you wish to take control of it? ")) << caller.plain();
  const auto before = e2e::gameFiles(visit.game.path());

  caller.hangUp();
  EXPECT_EQ(visit.door->waitForExit(1000), 0);
  EXPECT_EQ(e2e::gameFiles(visit.game.path()), before);
}

}  // namespace
}  // namespace realm
