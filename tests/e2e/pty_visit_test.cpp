#include <termios.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "door_process.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

using e2e::CallerEnd;
using e2e::DoorProcess;

// The caller on a pseudo-terminal, as a telnet server or a BBS hands a
// caller over: as standard input and output, or named as the line device.
enum class Handover { standardIo, device };

struct PtyVisit {
  testing::TempDir game;
  testing::TempDir scratch;
  std::unique_ptr<DoorProcess> door;
  std::unique_ptr<CallerEnd> caller;

  explicit PtyVisit(Handover handover) {
    e2e::prepareGame(game.path());
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    const std::string slaveName = ptsname(master);
    int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) return;
    std::vector<std::string> arguments{e2e::kDoorProgram};
    if (handover == Handover::device) arguments.push_back("--line=" + slaveName);
    arguments.push_back("1");
    if (handover == Handover::standardIo) {
      door = std::make_unique<DoorProcess>(game.path(), arguments, slave, 0, "", scratch.path() / "errors");
    } else {
      // The device is opened by the door itself; its standard input is not
      // a terminal, so there is no sysop terminal either.
      door = std::make_unique<DoorProcess>(game.path(), arguments, slave, 5, scratch.path() / "output",
                                           scratch.path() / "errors");
    }
    close(slave);
    caller = std::make_unique<CallerEnd>(master);
  }
};

TEST(PtyVisit, AVisitIsPlayedWithAnsiColoursOnAPseudoTerminal) {
  for (Handover handover : {Handover::standardIo, Handover::device}) {
    PtyVisit visit(handover);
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
    // Raw mode: no echo of the keys typed, line ends sent as they are.
    EXPECT_EQ(caller.output().find("xY"), std::string::npos);
    EXPECT_NE(caller.output().find("\x1b[00;31mDepartment [A,D,E,H,I,M,N,P,Q,S,W,?] "), std::string::npos);
    EXPECT_EQ(caller.output().find("\r\r\n"), std::string::npos);  // no output translation
    EXPECT_EQ(e2e::fileText(visit.scratch.path() / "errors"), "");
  }
}

TEST(PtyVisit, HangingUpEndsTheDoorWithinASecondWithoutSaving) {
  for (Handover handover : {Handover::standardIo, Handover::device}) {
    PtyVisit visit(handover);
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
}

}  // namespace
}  // namespace realm
