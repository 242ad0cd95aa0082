// --utf8=auto on real lines: the door asks the caller's terminal for the
// cursor position around one character and reads the answer, on a socket
// pair, on a pseudo-terminal as standard input and output, and on a TCP
// socket named in a DOOR32.SYS (the telnet layer below the probe). The test
// is the caller's terminal and answers as one would, or not at all.

#include <sys/socket.h>

#include <gtest/gtest.h>

#include "bbs_peers.hpp"
#include "door_process.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

using e2e::CallerEnd;
using e2e::DoorProcess;

constexpr const char* kProbe = "\r\x1b[6n\xc2\xa0\x1b[6n";
constexpr const char* kWipe = "\r            \r";
// A colour help file the sysop drew with the PC's box characters.
constexpr const char* kFramedHelp = "\xc9\xcd\xcd\xbb\r\n\xba Hi \xba\r\n\xc8\xcd\xcd\xbc\r\n";

enum class Handover { socketPair, pty, door32Socket };

struct ProbeVisit {
  testing::TempDir game;
  testing::TempDir scratch;
  std::unique_ptr<DoorProcess> door;
  std::unique_ptr<CallerEnd> caller;
  e2e::Listener bbs;

  explicit ProbeVisit(Handover handover) {
    e2e::prepareGame(game.path());
    e2e::writeFile(game.path() / "HELPBC", kFramedHelp);
    std::vector<std::string> arguments{e2e::kDoorProgram, "--utf8=auto"};
    int doorEnd = -1, callerEnd = -1, childFd = 0;
    if (handover == Handover::socketPair) {
      int fds[2];
      if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
      doorEnd = fds[0];
      callerEnd = fds[1];
      childFd = 3;
      arguments.push_back("--line=fd:3");
    } else if (handover == Handover::pty) {
      callerEnd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
      if (callerEnd < 0 || grantpt(callerEnd) != 0 || unlockpt(callerEnd) != 0) return;
      doorEnd = open(ptsname(callerEnd), O_RDWR | O_NOCTTY | O_CLOEXEC);
    } else {
      callerEnd = e2e::connectTo(bbs.port());
      doorEnd = bbs.accept();
      childFd = doorEnd;  // kept under its own number, named in the drop file
      e2e::writeFile(scratch.path() / "door32.sys",
                     e2e::dropFile({"2", std::to_string(doorEnd), "38400", "Test BBS 1.0", "7", "Mary Jones", "mary",
                                    "30", "60", "1", "1"}));
      arguments.push_back("--dropfile=" + (scratch.path() / "door32.sys").string());
    }
    if (doorEnd < 0 || callerEnd < 0) return;
    arguments.push_back("1");
    door = std::make_unique<DoorProcess>(game.path(), arguments, doorEnd, childFd, scratch.path() / "output",
                                         scratch.path() / "errors");
    close(doorEnd);
    caller = std::make_unique<CallerEnd>(callerEnd);
  }
};

// Plays on from the title's pause to the end, looking at the help file.
void playToTheEnd(CallerEnd& caller, DoorProcess& door) {
  ASSERT_TRUE(caller.waitFor("Do you wish to take control of it? ")) << caller.plain();
  caller.type("Y");
  ASSERT_TRUE(caller.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ")) << caller.plain();
  caller.type("H");
  ASSERT_TRUE(caller.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ")) << caller.plain();
  caller.type("Q");
  ASSERT_TRUE(caller.waitFor("Are you sure? ")) << caller.plain();
  caller.type("Y");
  ASSERT_TRUE(caller.waitFor("* * * Saving * * *")) << caller.plain();
  EXPECT_EQ(door.waitForExit(10000), 0);
}

TEST(CharsetProbeRun, ATerminalThatMovesOneColumnGetsUtf8AndKeysTypedMeanwhileCount) {
  for (Handover handover : {Handover::socketPair, Handover::pty, Handover::door32Socket}) {
    SCOPED_TRACE(static_cast<int>(handover));
    ProbeVisit visit(handover);
    ASSERT_TRUE(visit.door && visit.door->started());
    CallerEnd& caller = *visit.caller;
    ASSERT_TRUE(caller.waitFor("\xc2\xa0")) << caller.plain();  // the probe's character
    // Both answers at once, and between them the key that answers the
    // title's pause, typed before the title was even shown.
    caller.type("\x1b[7;1Rx\x1b[7;2R");
    ASSERT_TRUE(caller.waitFor("(-*-)")) << caller.plain();
    playToTheEnd(caller, *visit.door);

    const std::string& bytes = caller.output();
    const std::size_t probe = bytes.find(kProbe);
    ASSERT_NE(probe, std::string::npos);
    EXPECT_EQ(bytes.find(kWipe, probe), probe + std::string(kProbe).size());
    EXPECT_NE(bytes.find("\u2554\u2550\u2550\u2557\r\n\u2551 Hi \u2551\r\n"), std::string::npos);
    EXPECT_EQ(e2e::fileText(visit.scratch.path() / "errors"), "");
  }
}

TEST(CharsetProbeRun, ATerminalThatDoesNotAnswerGetsCodePage437AndThePlainProbeIsWiped) {
  ProbeVisit visit(Handover::socketPair);
  ASSERT_TRUE(visit.door && visit.door->started());
  CallerEnd& caller = *visit.caller;
  ASSERT_TRUE(caller.waitFor("(-*-)")) << caller.plain();
  caller.type("x");
  playToTheEnd(caller, *visit.door);

  const std::string& bytes = caller.output();
  // The probe, wiped at once: a terminal that shows it as text shows it on
  // one line, which the blanks then cover.
  const std::size_t probe = bytes.find(kProbe);
  ASSERT_NE(probe, std::string::npos);
  EXPECT_EQ(bytes.find(kWipe, probe), probe + std::string(kProbe).size());
  EXPECT_NE(bytes.find(kFramedHelp), std::string::npos);  // code page 437 as it is
}

TEST(CharsetProbeRun, ACallerWhoHangsUpDuringTheProbeEndsTheDoor) {
  ProbeVisit visit(Handover::socketPair);
  ASSERT_TRUE(visit.door && visit.door->started());
  CallerEnd& caller = *visit.caller;
  ASSERT_TRUE(caller.waitFor("\xc2\xa0")) << caller.plain();
  const auto before = e2e::gameFiles(visit.game.path());
  caller.hangUp();
  EXPECT_EQ(visit.door->waitForExit(10000), 0);
  EXPECT_EQ(e2e::gameFiles(visit.game.path()), before);
}

}  // namespace
}  // namespace realm
