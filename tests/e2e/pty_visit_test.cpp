#include <gtest/gtest.h>

#include "game_directory.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

using e2e::CallerLine;
using e2e::Connection;
using e2e::PtyUse;

// The caller on a pseudo-terminal, as a telnet server or a BBS hands a
// caller over: as standard input and output, or named as the line device.
enum class Handover { standardIo, device };

struct PtyVisit {
  testing::TempDir game;
  CallerLine line;
  testing::Child door;  // after the line: killed before the line closes

  explicit PtyVisit(Handover handover)
      : line(CallerLine::pty(handover == Handover::standardIo ? PtyUse::standardIo : PtyUse::device)) {
    e2e::prepareGame(game.path());
    if (line.deviceName().empty()) return;
    std::vector<std::string> arguments{e2e::kDoorProgram};
    // As the device the line is opened by the door itself; its standard
    // input is not a terminal, so there is no sysop terminal either.
    if (handover == Handover::device) arguments.push_back("--line=" + line.deviceName());
    arguments.push_back("1");
    door = line.start({.arguments = arguments, .directory = game.path()});
  }
};

TEST(PtyVisit, AVisitIsPlayedWithAnsiColoursOnAPseudoTerminal) {
  for (Handover handover : {Handover::standardIo, Handover::device}) {
    SCOPED_TRACE(handover == Handover::standardIo ? "standard input and output" : "line device");
    PtyVisit visit(handover);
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
    // Raw mode: no echo of the keys typed, line ends sent as they are.
    EXPECT_EQ(caller.bytes().find("xY"), std::string::npos);
    EXPECT_NE(caller.bytes().find("\x1b[00;31mDepartment [A,D,E,H,I,M,N,P,Q,S,W,?] "), std::string::npos);
    EXPECT_EQ(caller.bytes().find("\r\r\n"), std::string::npos);  // no output translation
    EXPECT_EQ(visit.door.errors(), "");
  }
}

TEST(PtyVisit, HangingUpEndsTheDoorWithinASecondWithoutSaving) {
  for (Handover handover : {Handover::standardIo, Handover::device}) {
    SCOPED_TRACE(handover == Handover::standardIo ? "standard input and output" : "line device");
    PtyVisit visit(handover);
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
}

}  // namespace
}  // namespace realm
