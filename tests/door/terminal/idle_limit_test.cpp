#include <gtest/gtest.h>

#include "door/door_rig.hpp"
#include "door/terminal/remote_terminal.hpp"
#include "door/terminal/terminal_texts.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm {
namespace {

using testing::DoorRig;
using testing::exitCode;

const std::string kWarning = "\r\n(*** No key for a while: press a key within a minute to stay ***)\r\n";
// Before a limit of two minutes or less the warning comes half-way.
const std::string kWarningOf60 = "\r\n(*** No key for a while: press a key within 30 seconds to stay ***)\r\n";
// Built from the terminal's own constant, so the wording is kept in one place and just the line
// ends around it are fixed here.
const std::string kClosing = std::string("\r\n") + kIdleLimitExceeded + "\r\n\r\n";

TEST(IdleLimit, AWarningAMinuteBeforeThenTheVisitEndsAsTheTimeLimitEndsIt) {
  DoorRig rig;  // the caller's 60 minutes are far off
  rig.terminal.setIdleLimit(300);
  // The limit is given in seconds and the waits in milliseconds: 300 s puts the warning at 240'000
  // and the end 60'000 later.
  rig.timePasses(240'000);
  rig.timePasses(60'000);
  EXPECT_EQ(exitCode([&] { rig.terminal.getKey(); }), 0);
  // The wait sleeps until the warning is due, then until the limit.
  EXPECT_EQ(rig.wait.timeouts, (std::vector<int>{240'000, 60'000}));
  EXPECT_EQ(rig.line.sent, kWarning + kClosing);
}

TEST(IdleLimit, AKeyFromEitherSideStartsTheCountAgain) {
  DoorRig rig;
  rig.terminal.setIdleLimit(300);
  rig.timePasses(250'000);  // warned
  rig.callerTypesLater("a");
  EXPECT_EQ(rig.terminal.getKey(), 'a');
  rig.timePasses(200'000);
  rig.wait.steps.push_back([&rig] { rig.keyboard.type("b"); });
  EXPECT_EQ(rig.terminal.getKey(), 'b');
  rig.timePasses(239'000);
  rig.callerTypesLater("c");
  EXPECT_EQ(rig.terminal.getKey(), 'c');
  EXPECT_EQ(rig.line.all(), kWarning);  // one warning, before the first key
  EXPECT_EQ(rig.wait.timeouts, (std::vector<int>{240'000, 50'000, 240'000, 40'000, 240'000, 1'000}));
}

TEST(IdleLimit, ALoneNulIsNoKeyAndNoActivity) {
  // Some clients send a NUL now and then to keep the connection alive.
  DoorRig rig;
  // With 60 s the warning is due at 30 s. If the NUL at 20 s counted as a key, the warning would
  // move to 50 s and the end to 80 s, and the steps below would not reach them.
  rig.terminal.setIdleLimit(60);
  rig.timePasses(20'000);
  rig.callerTypesLater(std::string(1, '\0'));
  rig.timePasses(10'000);  // warned, 30 s after the last key
  rig.callerTypesLater(std::string(1, '\0'));
  rig.timePasses(30'000);
  EXPECT_EQ(exitCode([&] { rig.terminal.getKey(); }), 0);
  EXPECT_EQ(rig.line.sent, kWarningOf60 + kClosing);
}

// What a run of getKey calls came to: the keys the game got, and how the
// visit ended (-1: it did not; the script ran out first).
struct KeysTaken {
  int keys = 0;
  int exitCode = -1;
  std::string how;
};

KeysTaken takeKeysUntilTheEnd(DoorRig& rig) {
  KeysTaken taken;
  try {
    for (;;) {
      rig.terminal.getKey();
      ++taken.keys;
    }
  } catch (const ProgramExit& end) {
    taken.exitCode = end.code();
    taken.how = end.how();
  } catch (const testing::WaitExhausted&) {
  }
  return taken;
}

// Bytes come every 2 s for 40 s against a limit of 20 s: only those that
// make a key the game gets put the limit off.
TEST(IdleLimit, OnlyADecodedKeyTheGameGetsIsActivity) {
  struct Row {
    const char* what;
    std::string bytes;
    int keys;  // the game gets one key per arrival, or none
  };
  const Row kRows[] = {
      {"a key", "k", 1},
      {"a cursor key", "\x1b[A", 1},
      {"a cursor position report", "\x1b[24;80R", 0},
      {"a device attributes report", "\x1b[?1;2c", 0},
      {"ESC O and no cursor letter", "\x1bOP", 0},
      {"a sequence of no key", "\x1b[Z", 0},
      {"an OSC reply", "\x1b]11;rgb:0000/0000/0000\a", 0},
      {"a DCS reply", "\x1bP1$r0m\x1b\\", 0},
      {"Ctrl-A, swallowed", "\x01", 0},
      {"Ctrl-N, swallowed", "\x0e", 0},
      {"a NUL", std::string(1, '\0'), 0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    DoorRig rig;
    rig.terminal.setIdleLimit(20);
    for (int i = 0; i < 20; ++i) {
      rig.timePasses(2'000);
      rig.callerTypesLater(row.bytes);
    }
    const KeysTaken taken = takeKeysUntilTheEnd(rig);
    if (row.keys > 0) {
      EXPECT_EQ(taken.exitCode, -1);
      EXPECT_EQ(taken.keys, 20);
      EXPECT_EQ(rig.line.all(), "");
    } else {
      EXPECT_EQ(taken.exitCode, 0);
      EXPECT_EQ(taken.how, "idle limit");
      EXPECT_EQ(taken.keys, 0);
      EXPECT_LT(rig.clock.monotonic, 22'000);  // at the limit, not a byte later
      EXPECT_EQ(rig.line.sent, "\r\n" + idleWarning(10'000) + "\r\n" + kClosing);
    }
  }
}

// Bytes without a pause in between, as fast as the line gives them, end at
// the limit too: the wait never sleeps, and each byte has the limit looked at.
TEST(IdleLimit, AFloodOfBytesThatMakeNoKeyEndsAtTheLimit) {
  DoorRig rig;
  rig.terminal.setIdleLimit(20);
  rig.clock.monotonic = 21'000;
  rig.clock.time = {12, 0, 21, 0};
  rig.line.incoming = std::string(5000, '\x01');
  const KeysTaken taken = takeKeysUntilTheEnd(rig);
  EXPECT_EQ(taken.exitCode, 0);
  EXPECT_EQ(taken.how, "idle limit");
  EXPECT_TRUE(rig.wait.timeouts.empty());  // it never had to wait
  EXPECT_FALSE(rig.line.incoming.empty());
}

// A caller types "?" after "?" ahead of screens the line has not delivered:
// the game gets each key, but none of them is activity.
TEST(IdleLimit, KeysTypedWhileOutputIsUndeliveredAreNoActivity) {
  for (bool undelivered : {false, true}) {
    SCOPED_TRACE(undelivered);
    DoorRig rig;
    rig.terminal.setIdleLimit(20);
    rig.line.undelivered = undelivered;
    for (int i = 0; i < 20; ++i) {
      rig.timePasses(2'000);
      rig.callerTypesLater("?");
    }
    const KeysTaken taken = takeKeysUntilTheEnd(rig);
    EXPECT_EQ(taken.exitCode, undelivered ? 0 : -1);
    EXPECT_EQ(taken.keys, undelivered ? 9 : 20);  // the keys before the limit, then the end
    EXPECT_EQ(taken.how, undelivered ? "idle limit" : "");
  }
}

// The sysop's keys are activity whatever the caller's line holds.
TEST(IdleLimit, TheSysopsKeysAreActivityWhileTheCallersOutputIsUndelivered) {
  DoorRig rig;
  rig.terminal.setIdleLimit(20);
  rig.line.undelivered = true;
  for (int i = 0; i < 20; ++i) {
    rig.timePasses(2'000);
    rig.wait.steps.push_back([&rig] { rig.keyboard.type("s"); });
  }
  const KeysTaken taken = takeKeysUntilTheEnd(rig);
  EXPECT_EQ(taken.exitCode, -1);
  EXPECT_EQ(taken.keys, 20);
}

// A caller who takes a trickle of output never stalls it for long, and the
// keys typed ahead of it are no activity: once the limit has passed since
// the last key that was, the output gives the caller up, and the visit
// ends as the limit ends it.
TEST(StalledOutput, ATrickleOfOutputTakenEndsAtTheIdleLimitSinceTheLastKey) {
  DoorRig rig;
  rig.terminal.setIdleLimit(20);
  ASSERT_TRUE(rig.line.stallCheck);
  rig.clock.monotonic = 19'999;
  EXPECT_FALSE(rig.line.stallCheck(1'000));
  rig.clock.monotonic = 20'000;
  EXPECT_TRUE(rig.line.stallCheck(1'000));  // a byte taken a second ago
  rig.line.carrier = false;  // the line gives the caller up
  const KeysTaken taken = takeKeysUntilTheEnd(rig);
  EXPECT_EQ(taken.exitCode, 0);
  EXPECT_EQ(taken.how, "idle limit");
  EXPECT_NE(rig.screen.rowText(2).find(kIdleLimitExceeded), std::string::npos);
}

// A caller who has gone in the middle of output is a lost carrier as before.
TEST(StalledOutput, OutputGivenUpBeforeTheIdleLimitIsALostCarrier) {
  DoorRig rig;
  rig.terminal.setIdleLimit(20);
  rig.clock.monotonic = 5'000;
  EXPECT_TRUE(rig.line.stallCheck(20'000));
  rig.line.carrier = false;
  EXPECT_EQ(takeKeysUntilTheEnd(rig).how, "carrier lost");
}

TEST(IdleLimit, ANulBeforeAScanCodeStillGivesTheKey) {
  DoorRig rig;
  // The NUL is built by length, because a plain literal starting with it would convert to an empty
  // string.
  rig.callerTypesLater(std::string(1, '\0') + "H");  // a PC's up arrow, as its two bytes
  EXPECT_EQ(rig.terminal.getKey(), 'H');
}

TEST(IdleLimit, TheWarningGivesTheTimeItLeaves) {
  struct Row {
    int limitSeconds;
    long long warnedAtMs;  // a minute before the limit; half-way for two minutes or less
    const char* left;
  };
  // A limit of 121 s is just long enough for the full minute: 121 - 60 = 61 s. At 90 s half is
  // used, 45 s. A limit of 1 s leaves 500 ms, which the text gives as "1 second".
  const Row kRows[] = {{300, 240'000, "a minute"},
                       {121, 61'000, "a minute"},
                       {90, 45'000, "45 seconds"},
                       {20, 10'000, "10 seconds"},
                       {1, 500, "1 second"}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.limitSeconds);
    DoorRig rig;
    rig.terminal.setIdleLimit(row.limitSeconds);
    rig.timePasses(row.warnedAtMs);
    // The rest of the limit, so the two waits together reach it exactly.
    rig.timePasses(row.limitSeconds * 1000LL - row.warnedAtMs);
    EXPECT_EQ(exitCode([&] { rig.terminal.getKey(); }), 0);
    EXPECT_EQ(rig.line.sent, std::string("\r\n(*** No key for a while: press a key within ") + row.left +
                                 " to stay ***)\r\n" + kClosing);
  }
}

TEST(IdleLimit, AShortLimitWarnsHalfWayAndTheClosingLinesNeverPause) {
  DoorRig rig;
  rig.terminal.setIdleLimit(60);
  // The count starts at 1 and a page holds 23 lines, so 22 lines stop just before the prompt. A
  // pause here would wait for a key from a caller who is not answering.
  for (int i = 0; i < 22; ++i) rig.terminal.sendLine("x");  // the next counted line fills the page
  rig.line.flush();
  // Leaves in sent just what the idle limit adds from here on.
  rig.line.sent.clear();
  rig.timePasses(30'000);
  rig.timePasses(30'000);
  EXPECT_EQ(exitCode([&] { rig.terminal.getKey(); }), 0);
  EXPECT_EQ(rig.wait.timeouts, (std::vector<int>{30'000, 30'000}));
  EXPECT_EQ(rig.line.sent, kWarningOf60 + kClosing);  // no "<More>"
}

TEST(IdleLimit, WithTheStatusLineTheWaitStillWakesOnceASecond) {
  DoorRig rig;
  rig.config.statusLine = true;
  // The status line caps a wait at one second. With a limit of two, the warning at 1 s and the end
  // at 2 s fall on those wakes.
  rig.terminal.setIdleLimit(2);
  rig.timePasses(1'000);
  rig.timePasses(1'000);
  EXPECT_EQ(exitCode([&] { rig.terminal.getKey(); }), 0);
  EXPECT_EQ(rig.wait.timeouts, (std::vector<int>{1'000, 1'000}));
  EXPECT_NE(rig.line.sent.find(kIdleLimitExceeded), std::string::npos);
}

TEST(IdleLimit, NoneWithZeroAndNoneUnlessSet) {
  for (int seconds : {0, -1}) {
    DoorRig rig;
    // 32000 minutes are about 22 days, more than the longest single wait, so the recorded timeouts
    // show that cap and not the time limit.
    rig.caller.timeAllowed = 32000;  // the time limit is weeks away
    rig.terminal.setIdleLimit(seconds);
    rig.timePasses(10'000'000);
    rig.callerTypesLater("a");
    EXPECT_EQ(rig.terminal.waitKey(), 'a');
    // Each wait sleeps the longest it may: a day.
    EXPECT_EQ(rig.wait.timeouts, (std::vector<int>{86'400'000, 86'400'000}));
    EXPECT_EQ(rig.line.all(), "");
  }
}

// The check is told how long output has been stuck and returns true when the caller is to be given
// up.
TEST(StalledOutput, TheCallerIsGivenUpOnAHangUpTheTimeLimitOrTheIdleLimit) {
  struct Row {
    const char* what;
    int idleSeconds;
    bool statusLine;
    int minutesAllowed;
    bool hungUp;
    long long stalledMs;
    bool givesUp;
    bool closing = false;
  };
  // The clock stands still, so the rows with one minute allowed rely on how the limit is counted:
  // 60 minutes from 12:00 end at 12:59, so a single minute is up at once. A stall of 0 ms then
  // suffices, as it does after a hang-up. In the closing rows the shorter closing bound replaces
  // the 300 s idle limit.
  const Row kRows[] = {
      {"below the idle limit", 300, false, 60, false, 299'999, false},
      {"at the idle limit", 300, false, 60, false, 300'000, true},
      {"a short idle limit", 5, false, 60, false, 5'000, true},
      {"no idle limit: the fixed bound", 0, false, 60, false, kStalledOutputLimitMs - 1, false},
      {"no idle limit, at the fixed bound", 0, false, 60, false, kStalledOutputLimitMs, true},
      {"a hang-up signal", 300, false, 60, true, 0, true},
      {"the time is up (status line on)", 300, true, 1, false, 0, true},
      {"the time is up, the status line off too", 300, false, 1, false, 0, true},
      {"closing: a few seconds at most", 300, false, 60, false, kClosingStallLimitMs, true, true},
      {"closing, just before", 300, false, 60, false, kClosingStallLimitMs - 1, false, true},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    DoorRig rig;
    rig.config.statusLine = row.statusLine;
    rig.caller.timeAllowed = static_cast<std::int16_t>(row.minutesAllowed);
    rig.wait.hungUp = row.hungUp;
    rig.terminal.setIdleLimit(row.idleSeconds);
    // Closing is begun after the idle limit is set, so the row shows which of the two bounds wins.
    if (row.closing) rig.terminal.beginClosing();
    ASSERT_TRUE(rig.line.stallCheck);  // the terminal installed its check on the line
    EXPECT_EQ(rig.line.stallCheck(row.stalledMs), row.givesUp);
  }
}

}  // namespace
}  // namespace realm
