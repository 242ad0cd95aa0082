/*
 * Checks when a silent caller is warned and sent off, and when output that a caller no longer
 * takes is given up. DoorRig joins the terminal to a fake line, keyboard, clock and wait;
 * timePasses and callerTypesLater each script one wait, in the order they are called. The
 * terminal's requested sleeps collect in wait.timeouts, which shows that it wakes for the next
 * deadline instead of polling. The last test calls the terminal's stall check directly, without
 * waits.
 */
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
  EXPECT_EQ(rig.terminal.waitKey(), 'a');
  rig.timePasses(200'000);
  // The sysop's key goes to the local keyboard, so the step is written out instead of using
  // callerTypesLater, which types on the line.
  rig.wait.steps.push_back([&rig] { rig.keyboard.type("b"); });
  EXPECT_EQ(rig.terminal.waitKey(), 'b');
  // One second short of the next warning. Had the sysop's key not restarted the count, this wait
  // would have run past the warning and the limit.
  rig.timePasses(239'000);
  rig.callerTypesLater("c");
  EXPECT_EQ(rig.terminal.waitKey(), 'c');
  EXPECT_EQ(rig.line.all(), kWarning);  // one warning, before the first key
  // Traced in pairs, one for each key: 250 s pass, leaving 300 - 250 = 50 to the limit; then 200 s
  // pass, leaving 240 - 200 = 40 to the warning; then 239 s, leaving 1.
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
