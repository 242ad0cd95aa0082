// --utf8=auto on real lines: the door asks the caller's terminal for the
// cursor position around one character and reads the answer, on a socket
// pair, on a pseudo-terminal as standard input and output, and on a TCP
// socket named in a DOOR32.SYS (the telnet layer below the probe). The test
// is the caller's terminal and answers as one would, or not at all.

#include <gtest/gtest.h>

#include "game_directory.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

using e2e::Connection;
using testing::Child;

// The longest wait for the next byte of the door's output.
constexpr int kReadMs = 20000;

constexpr const char* kProbe = "\r\x1b[6n\xc2\xa0\x1b[6n";
constexpr const char* kWipe = "\r            \r";
// A colour help file the sysop drew with the PC's box characters.
constexpr const char* kFramedHelp = "\xc9\xcd\xcd\xbb\r\n\xba Hi \xba\r\n\xc8\xcd\xcd\xbc\r\n";

enum class Handover { socketPair, pty, door32Socket };

// The door in a new game with the caller's line handed over one of three
// ways; the caller's end is the test's.
struct ProbeVisit {
  testing::TempDir game;
  testing::TempDir scratch;
  Connection caller;
  Child door;  // after the caller: killed before the line closes

  explicit ProbeVisit(Handover handover) {
    e2e::prepareGame(game.path());
    e2e::writeFile(game.path() / "HELPBC", kFramedHelp);
    std::vector<std::string> arguments{e2e::kDoorProgram, "--utf8=auto"};
    e2e::CallerLine line = handover == Handover::socketPair ? e2e::CallerLine::socketPair(3)
                           : handover == Handover::pty
                               // The terminal as standard input and output, not as the controlling one.
                               ? e2e::CallerLine::pty(e2e::PtyUse::standardIoOnly)
                               : e2e::CallerLine::tcp();
    if (line.programEnd() < 0) return;
    if (handover == Handover::socketPair) arguments.push_back("--line=fd:3");
    if (handover == Handover::door32Socket) {
      // The BBS's socket under its own number, named in the drop file.
      e2e::writeFile(scratch.path() / "door32.sys",
                     e2e::dropFile({"2", std::to_string(line.number()), "38400", "Test BBS 1.0", "7", "Mary Jones",
                                    "mary", "30", "60", "1", "1"}));
      arguments.push_back("--dropfile=" + (scratch.path() / "door32.sys").string());
    }
    arguments.push_back("1");
    door = line.start({.arguments = arguments, .directory = game.path()});
    caller = std::move(line.caller);
  }
};

// Plays on from the title's pause to the end, looking at the help file.
void playToTheEnd(Connection& caller, Child& door) {
  ASSERT_TRUE(caller.waitFor("Do you wish to take control of it? ", kReadMs)) << caller.plain();
  caller.type("Y");
  ASSERT_TRUE(caller.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ", kReadMs)) << caller.plain();
  caller.type("H");
  ASSERT_TRUE(caller.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ", kReadMs)) << caller.plain();
  caller.type("Q");
  ASSERT_TRUE(caller.waitFor("Are you sure? ", kReadMs)) << caller.plain();
  caller.type("Y");
  ASSERT_TRUE(caller.waitFor("* * * Saving * * *", kReadMs)) << caller.plain();
  EXPECT_TRUE(door.endWithin(10000).exitedWith(0)) << door.describe();
}

TEST(CharsetProbeRun, ATerminalThatMovesOneColumnGetsUtf8AndKeysTypedMeanwhileCount) {
  for (Handover handover : {Handover::socketPair, Handover::pty, Handover::door32Socket}) {
    SCOPED_TRACE(static_cast<int>(handover));
    ProbeVisit visit(handover);
    ASSERT_TRUE(visit.door.started());
    Connection& caller = visit.caller;
    ASSERT_TRUE(caller.waitFor("\xc2\xa0", kReadMs)) << caller.plain();  // the probe's character
    // Both answers at once, and between them the key that answers the
    // title's pause, typed before the title was even shown.
    caller.type("\x1b[7;1Rx\x1b[7;2R");
    ASSERT_TRUE(caller.waitFor("(-*-)", kReadMs)) << caller.plain();
    playToTheEnd(caller, visit.door);

    const std::string& bytes = caller.bytes();
    const std::size_t probe = bytes.find(kProbe);
    ASSERT_NE(probe, std::string::npos);
    EXPECT_EQ(bytes.find(kWipe, probe), probe + std::string(kProbe).size());
    EXPECT_NE(bytes.find("\u2554\u2550\u2550\u2557\r\n\u2551 Hi \u2551\r\n"), std::string::npos);
    EXPECT_EQ(visit.door.errors(), "");
  }
}

TEST(CharsetProbeRun, ATerminalThatDoesNotAnswerGetsCodePage437AndThePlainProbeIsWiped) {
  ProbeVisit visit(Handover::socketPair);
  ASSERT_TRUE(visit.door.started());
  Connection& caller = visit.caller;
  ASSERT_TRUE(caller.waitFor("(-*-)", kReadMs)) << caller.plain();
  caller.type("x");
  playToTheEnd(caller, visit.door);

  const std::string& bytes = caller.bytes();
  // The probe, wiped at once: a terminal that shows it as text shows it on
  // one line, which the blanks then cover.
  const std::size_t probe = bytes.find(kProbe);
  ASSERT_NE(probe, std::string::npos);
  EXPECT_EQ(bytes.find(kWipe, probe), probe + std::string(kProbe).size());
  EXPECT_NE(bytes.find(kFramedHelp), std::string::npos);  // code page 437 as it is
}

// Mended: the rest of an answer the door could not use (malformed, or come
// after the probe's second) became keys: a cursor report's "1R" was typed
// into whatever the caller was asked next. Now no part of it is a key,
// whether it comes in the probe's second or at a question long after.
TEST(CharsetProbeRun, MendedALateOrMalformedAnswerIsNoKey) {
  const std::string kAnswers[] = {
      "\x1b[7;1R\x1b[7;2R",              // both reports
      "\x1b[;R",                         // no numbers
      "\x1b[?1;2c",                      // a device attributes answer
      "\x1b[99999999999999999999;1R",    // a twenty-digit row
  };
  for (const std::string& answer : kAnswers) {
    SCOPED_TRACE(answer.substr(1));
    ProbeVisit visit(Handover::socketPair);
    ASSERT_TRUE(visit.door.started());
    Connection& caller = visit.caller;
    ASSERT_TRUE(caller.waitFor("\xc2\xa0", kReadMs)) << caller.plain();
    ASSERT_TRUE(caller.type(answer));  // in the probe's second
    ASSERT_TRUE(caller.waitFor("(-*-)", kReadMs)) << caller.plain();
    ASSERT_TRUE(caller.type("x"));
    ASSERT_TRUE(caller.waitFor("Do you wish to take control of it? ", kReadMs)) << caller.plain();
    ASSERT_TRUE(caller.type("Y"));
    ASSERT_TRUE(caller.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ", kReadMs)) << caller.plain();
    ASSERT_TRUE(caller.type("ST"));
    ASSERT_TRUE(caller.waitFor("Enter new rate: ", kReadMs)) << caller.plain();
    const std::size_t asked = caller.plain().size();
    ASSERT_TRUE(caller.type(answer + "35\r"));  // long after it: the line editor echoes its keys
    ASSERT_TRUE(caller.waitFor("T,V,?] ", kReadMs)) << caller.plain();
    EXPECT_EQ(caller.plain().substr(asked, 3), "35\n") << caller.plain().substr(asked);
    ASSERT_TRUE(caller.type("QQY"));
    EXPECT_TRUE(visit.door.endWithin(10000).exitedWith(0)) << visit.door.describe();
  }
}

TEST(CharsetProbeRun, ACallerWhoHangsUpDuringTheProbeEndsTheDoor) {
  ProbeVisit visit(Handover::socketPair);
  ASSERT_TRUE(visit.door.started());
  Connection& caller = visit.caller;
  ASSERT_TRUE(caller.waitFor("\xc2\xa0", kReadMs)) << caller.plain();
  const auto before = e2e::gameFiles(visit.game.path());
  caller.hangUp();
  EXPECT_TRUE(visit.door.endWithin(10000).exitedWith(0)) << visit.door.describe();
  EXPECT_EQ(e2e::gameFiles(visit.game.path()), before);
}

}  // namespace
}  // namespace realm
