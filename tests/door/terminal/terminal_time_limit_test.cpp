#include <gtest/gtest.h>

#include "door/common/local_teletype.hpp"
#include "door/config/door_config_io.hpp"
#include "door/door_rig.hpp"
#include "door/start/door_start.hpp"
#include "door/terminal/time_limit.hpp"
#include "door/terminal/remote_terminal.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm {
namespace {

using testing::DoorRig;
using testing::exitCode;

TEST(ElapsedTime, HoursMinutesAndSecondsSinceTheStart) {
  struct Case {
    TimeOfDay start, now;
    ElapsedTime elapsed;
  } cases[] = {
      {{12, 0, 0, 0}, {12, 1, 0, 0}, {0, 1, 0}},       // exactly 60 seconds
      {{12, 0, 0, 0}, {13, 0, 0, 0}, {1, 0, 0}},       // exactly 3600 seconds
      {{23, 50, 0, 0}, {0, 5, 0, 0}, {0, 15, 0}},      // across midnight
      {{23, 59, 30, 0}, {0, 0, 10, 0}, {0, 0, 40}},    // just across midnight
      {{12, 0, 30, 0}, {12, 0, 10, 0}, {0, 0, -20}},   // clock set back: seconds only
      {{12, 5, 0, 0}, {12, 3, 59, 0}, {0, 0, -1}},     // set back over a minute
  };
  for (const Case& c : cases) {
    EXPECT_EQ(elapsedTime(c.start, c.now), c.elapsed) << c.now.hour << ":" << c.now.minute << ":" << c.now.second;
  }
}

TEST(StatusLine, TheTimeLimitEndsTheVisitWhenFewerThanTwoMinutesAreLeft) {
  struct Case {
    TimeOfDay start;
    int allowed;
    TimeOfDay now;
    const char* countDown;  // at column 70 of row 25
    bool ends;
  } cases[] = {
      {{23, 50, 0, 0}, 30, {0, 5, 0, 0}, "14:60", false},    // past midnight, time left
      {{23, 50, 0, 0}, 30, {0, 18, 59, 0}, "1:1", false},    // two minutes left
      {{23, 50, 0, 0}, 30, {0, 19, 0, 0}, "0:60", true},     // from 00:19:00 on
      {{18, 0, 0, 0}, 60, {18, 20, 0, 0}, "39:60", false},   // 39 minutes shown at 18:20
      {{18, 0, 0, 0}, 60, {18, 58, 59, 0}, "1:1", false},
      {{18, 0, 0, 0}, 60, {18, 59, 0, 0}, "0:60", true},     // from 18:59:00 on
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.config.statusLine = true;
    rig.caller.visitStart = c.start;
    rig.caller.timeAllowed = static_cast<std::int16_t>(c.allowed);
    rig.clock.time = c.now;
    const int code = exitCode([&] { rig.terminal.timeLimit().updateStatusLine(); });
    EXPECT_EQ(code, c.ends ? 0 : -1) << c.countDown;
    // The closing lines are written below the count-down and scroll it up
    // three rows: the window is still the whole screen.
    EXPECT_EQ(rig.screen.rowText(c.ends ? 22 : 25).substr(69, std::string(c.countDown).size() + 3),
              std::string(c.countDown) + "   ")
        << c.countDown;
    EXPECT_EQ(rig.line.all() == "(*** Time limit exceeded ***)\r\n\r\n", c.ends) << rig.line.all();
  }
}

// The time of day jumps an hour at the changes of daylight saving while the
// visit's time runs on as it did: the caller gains no hour in the autumn
// and loses none (nor the visit) in the spring.
TEST(StatusLine, TheChangesOfDaylightSavingNeitherGiveTimeNorTakeItAway) {
  struct Case {
    const char* what;
    TimeOfDay start;
    TimeOfDay wallClockAfter;  // 40 minutes later, as the time of day shows it
    const char* countDown;
  } cases[] = {
      {"autumn: 03:00 becomes 02:00", {2, 30, 0, 0}, {2, 10, 0, 0}, "19:60"},
      {"spring: 02:00 becomes 03:00", {1, 30, 0, 0}, {3, 10, 0, 0}, "19:60"},
      {"no change, across midnight", {23, 50, 0, 0}, {0, 30, 0, 0}, "19:60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DoorRig rig;
    rig.config.statusLine = true;
    rig.caller.visitStart = c.start;
    rig.clock.time = c.start;
    EXPECT_EQ(rig.terminal.timeLimit().minutesLeft(), 60);
    rig.clock.monotonic += 40 * 60'000;
    rig.clock.time = c.wallClockAfter;
    EXPECT_EQ(rig.terminal.timeLimit().minutesLeft(), 20);
    EXPECT_EQ(exitCode([&] { rig.terminal.timeLimit().updateStatusLine(); }), -1);  // the visit goes on
    EXPECT_EQ(rig.screen.rowText(25).substr(69, 5), c.countDown);
  }
}

// Until the first look the visit's time is the time of day's: the start-up
// (drop file, line, charset question) counts.
TEST(StatusLine, TheStartUpBeforeTheFirstLookCounts) {
  DoorRig rig;
  rig.caller.visitStart = {12, 0, 0, 0};
  rig.clock.time = {12, 0, 30, 0};
  rig.clock.monotonic = 5'000'000;
  EXPECT_EQ(rig.terminal.timeLimit().minutesLeft(), 60);
  rig.clock.monotonic += 30'000;  // a minute since the visit began
  EXPECT_EQ(rig.terminal.timeLimit().minutesLeft(), 59);
}

TEST(StatusLine, CountDownFormatWithoutLeadingZeros) {
  struct Case {
    int secondsIn;
    const char* countDown;
  } cases[] = {
      {0, "44:60   "},
      {1, "44:59   "},
      {59, "44:1    "},   // the three blanks wipe the longer earlier value
      {60, "43:60   "},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.caller.timeAllowed = 45;
    rig.terminal.timeLimit().updateStatusLine();  // the visit's time is taken from here on
    testing::advance(rig.clock, c.secondsIn * 1000LL);
    rig.terminal.timeLimit().updateStatusLine();
    EXPECT_EQ(rig.screen.rowText(25).substr(69, 8), c.countDown) << c.secondsIn;
  }
}

TEST(StatusLine, NameAndTitleOnceInTheStatusColoursThenTheWindowKeepsRow25Free) {
  DoorRig rig;
  rig.terminal.setLocalForeground(14);
  rig.screen.moveCursor(5, 3);
  rig.terminal.timeLimit().updateStatusLine();
  EXPECT_EQ(rig.screen.rowText(25), "MARY JONES" + std::string(21, ' ') + "Hatchway - Node 1" + std::string(21, ' ') +
                                        "59:60" + std::string(6, ' '));
  EXPECT_EQ(rig.screen.cell(1, 25).attribute, 0x70);   // black on light grey
  EXPECT_EQ(rig.screen.cell(80, 25).attribute, 0x70);
  EXPECT_FALSE(rig.terminal.timeLimit().statusRedraw());
  EXPECT_EQ(rig.screen.window(), (ScreenWindow{1, 1, 80, 24}));
  EXPECT_EQ(rig.screen.cursorColumn(), 5);
  EXPECT_EQ(rig.screen.cursorRow(), 3);
  EXPECT_TRUE(rig.screen.cursorVisible());
  EXPECT_EQ(rig.screen.foreground(), 14);
  EXPECT_EQ(rig.line.all(), "");  // nothing for the caller
  // The name part is not drawn again.
  rig.caller.firstName = "ANN";
  rig.terminal.timeLimit().updateStatusLine();
  EXPECT_EQ(rig.screen.rowText(25).substr(0, 10), "MARY JONES");
}

// The start-up's steps on the rig's terminal, as the door session takes them.
struct TerminalLineControl final : DoorLineControl {
  explicit TerminalLineControl(RemoteTerminal& terminal) : terminal(terminal) {}
  RemoteTerminal& terminal;
  void prepare() override { terminal.startOutput(); }
  void sendDefaultColours(int foreground, int background) override {
    terminal.setForeground(foreground);
    terminal.setBackground(background);
  }
  void startOutput() override { terminal.startOutput(); }
};

TEST(StatusLine, TheConfiguredLocalColoursComeBackAfterItForEveryCaller) {
  struct Case {
    const char* what;
    const char* graphicsValue;  // DORINFO line 10
  } cases[] = {
      {"plain text: no colour is sent, the local colours are the start-up's", "0"},
      {"ANSI: the default colours sent set them too", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DoorRig rig;
    DoorConfig settings;
    settings.bbsType = kBbsRbbs16;
    settings.foreground = 14;
    settings.background = 1;
    rig.writeFile("Config.dor", configFileBytes(settings));
    rig.writeFile("DORINFO1.DEF", std::string("BBS\r\nSam\r\nSysop\r\nCOM1\r\n2400 BAUD,N,8,1\r\n\r\nANN\r\nLEE\r\n"
                                              "Town\r\n") + c.graphicsValue + "\r\n10\r\n60\r\n");
    LocalTeletype local(rig.screen, {});
    TerminalLineControl control(rig.terminal);
    DoorStart start{rig.config, rig.caller, local, rig.clock, control, {"1"}, rig.dir.path()};
    doorStart(start);
    ASSERT_EQ(rig.config.foreground, 14);
    rig.terminal.timeLimit().updateStatusLine();
    EXPECT_EQ(rig.screen.cell(1, 25).attribute, 0x70);  // the status line in its own colours
    EXPECT_EQ(rig.screen.foreground(), 14);
    EXPECT_EQ(rig.screen.background(), 1);
    rig.terminal.sendText("x");
    const ScreenCell written = rig.screen.cell(rig.screen.absoluteColumn() - 1, rig.screen.absoluteRow());
    EXPECT_EQ(written.attribute, 0x1E);  // yellow on blue
  }
}

TEST(StatusLine, MendedTheLastCellOfRow25IsNeverWrittenSoTheScreenDoesNotScroll) {
  DoorRig rig;
  rig.caller.timeCredit = 32000;  // a five-digit count-down reaches column 80
  rig.terminal.sendText("top line");
  rig.terminal.timeLimit().updateStatusLine();
  EXPECT_EQ(rig.screen.rowText(25).substr(69), "32059:60   ");  // the last blank is the cleared cell
  EXPECT_EQ(rig.row(1), "top line");
}

TEST(StatusLine, ThreeUpArrowsWithTenMinutesShow15_60) {
  DoorRig rig;
  rig.config.statusLine = true;
  rig.caller.timeAllowed = 10;
  for (int i = 0; i < 3; ++i) rig.keyboard.extended(72);
  rig.keyboard.type("x");
  EXPECT_EQ(rig.terminal.getKey(), 'x');
  EXPECT_EQ(rig.caller.timeCredit, 6);
  EXPECT_EQ(rig.terminal.timeLimit().minutesLeft(), 16);
  rig.terminal.timeLimit().updateStatusLine();
  EXPECT_EQ(rig.screen.rowText(25).substr(69, 5), "15:60");
}

TEST(StatusLine, TheDownArrowTakesTwoMinutesAndCanEndTheVisit) {
  {
    DoorRig rig;
    rig.caller.timeAllowed = 10;
    rig.keyboard.extended(80);
    rig.keyboard.extended(80);
    rig.keyboard.type("x");
    EXPECT_EQ(rig.terminal.getKey(), 'x');
    EXPECT_EQ(rig.caller.timeCredit, -4);
    EXPECT_EQ(rig.terminal.timeLimit().minutesLeft(), 6);
  }
  {
    // 3 minutes less 2: fewer than 2 left, and the visit ends at the key wait.
    DoorRig rig;
    rig.caller.timeAllowed = 3;
    rig.keyboard.extended(80);
    rig.keyboard.type("x");
    EXPECT_EQ(exitCode([&] { rig.terminal.getKey(); }), 0);
    EXPECT_EQ(rig.caller.timeCredit, -2);
    EXPECT_EQ(rig.line.sent, "(*** Time limit exceeded ***)\r\n\r\n");
  }
}

TEST(StatusLine, MendedTheTimeLimitHoldsWhateverTheStatusLine) {
  for (bool statusLine : {true, false}) {
    SCOPED_TRACE(statusLine ? "status line on" : "status line off");
    // A caller who keeps typing: every key is taken until fewer than 2 of
    // the 3 minutes are left, then the visit ends with the same lines.
    DoorRig rig;
    rig.config.statusLine = statusLine;
    rig.caller.timeAllowed = 3;
    rig.callerTypesLater("a");
    EXPECT_EQ(rig.terminal.getKey(), 'a');
    testing::advance(rig.clock, 61000);  // 2 minutes left
    rig.callerTypesLater("b");
    EXPECT_EQ(rig.terminal.getKey(), 'b');
    testing::advance(rig.clock, 60000);  // 1 left
    rig.line.incoming += "c";
    EXPECT_EQ(exitCode([&] { rig.terminal.getKey(); }), 0);
    EXPECT_EQ(rig.line.sent, "(*** Time limit exceeded ***)\r\n\r\n");
    // The status line stays hidden when it is off.
    bool shown = false;
    for (int row = 1; row <= 25; ++row) shown = shown || rig.screen.rowText(row).find("Hatchway") != std::string::npos;
    EXPECT_EQ(shown, statusLine);
  }
}

TEST(StatusLine, WithTheStatusLineOffTheTimeKeysStillChangeTheLimit) {
  DoorRig rig;
  rig.caller.timeAllowed = 1;  // the limit has passed...
  rig.keyboard.extended(72);   // ...until the sysop gives two minutes more
  rig.keyboard.type("x");
  EXPECT_EQ(rig.terminal.getKey(), 'x');
  EXPECT_EQ(rig.line.sent, "");
}

TEST(StatusLine, TheWaitEndsTheVisitWhenTheTimeRunsOutWhileTheCallerIdles) {
  DoorRig rig;
  rig.config.statusLine = true;
  rig.caller.timeAllowed = 3;
  // 61 seconds: 1 minute gone, 2 left; 60 more: 1 left.
  rig.timePasses(61000);
  rig.timePasses(60000);
  EXPECT_EQ(exitCode([&] { rig.terminal.getKey(); }), 0);
  EXPECT_EQ(rig.line.sent, "(*** Time limit exceeded ***)\r\n\r\n");
}

TEST(StatusLine, IntendedTheTimeLimitLineThatFillsThePageMeetsTheMorePause) {
  DoorRig rig;
  rig.config.statusLine = true;
  rig.caller.timeAllowed = 1;  // already fewer than 2 minutes left
  for (int i = 1; i <= 22; ++i) rig.terminal.sendLine("x");
  rig.line.sent.clear();
  rig.line.queued.clear();
  EXPECT_EQ(exitCode([&] { rig.terminal.getKey(); }), 0);
  EXPECT_EQ(rig.line.all(), "(*** Time limit exceeded ***)\r\n<More>(*** Time limit exceeded ***)\r\n\r\n");
}

}  // namespace
}  // namespace realm
