/*
 * Runs the door's start-up in a temporary directory with a scripted keyboard and screen, a fake
 * clock and a line that only records its calls. Each test first writes the Config.dor and drop
 * file it needs, then calls doorStart, mostly through StartFixture::run, which turns a ProgramExit
 * into an exit code. What happened is read back from the lines shown, the DoorCaller filled in and
 * the order of calls on the line. The last test calls showComInfo alone.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "door/config/door_config_io.hpp"
#include "door/local_script.hpp"
#include "door/start/door_start.hpp"
#include "platform/files/runtime_error.hpp"
#include "support/fakes.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

using testing::FakeClock;
using testing::LocalScript;
using testing::TempDir;

// Binary mode keeps CR LF and zero bytes as given. The stream is a temporary, so the file is
// closed and complete when the statement ends, before the door reads it.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Records what the start-up asks of the line, in order.
struct RecordingLine : DoorLineControl {
  // One entry per call with its arguments, so comparing the whole vector checks order, values and
  // the absence of further calls at once.
  std::vector<std::string> calls;
  void prepare() override { calls.push_back("prepare"); }
  // The number is one less than the COM number: COM2 arrives as "port 1".
  void setPortNumber(int port) override { calls.push_back("port " + std::to_string(port)); }
  void openLine(int baud) override { calls.push_back("open " + std::to_string(baud)); }
  void sendDefaultColours(int fg, int bg) override {
    calls.push_back("colours " + std::to_string(fg) + " " + std::to_string(bg));
  }
  void startOutput() override { calls.push_back("output"); }
  void playLocally() override { calls.push_back("local"); }
};

// A clock whose time of day moves one second at each reading.
struct TickingClock : FakeClock {
  TimeOfDay now() override {
    // The old time is returned and the clock moved afterwards, so the first reading is exactly the
    // time the test set and a second one differs from it. That shows which reading a value came
    // from.
    TimeOfDay t = time;
    ++time.second;
    return t;
  }
};

struct StartFixture {
  TempDir dir;
  LocalScript local;
  TickingClock clock;
  RecordingLine line;
  // Tests give their settings through Config.dor in dir, not here. Without that file the start-up
  // creates one with defaults.
  DoorConfig config = blankDoorConfig();
  DoorCaller caller;

  // Runs the start-up; the exit code if it ended the program.
  std::optional<int> run(std::vector<std::string> parameters) {
    DoorStart start{config, caller, local.teletype, clock, line, std::move(parameters), dir.path()};
    try {
      doorStart(start);
    } catch (const ProgramExit& end) {
      // Only ProgramExit is caught; another exception, such as a run-time error, would reach the
      // test. No value means that the start-up returned and the visit can go on, which differs
      // from an exit with code 0.
      return end.code();
    }
    return std::nullopt;
  }
  // Port 0 leaves the port to the drop file or the parameters. Colours 14 and 1 differ from the
  // default 7 and 0, so "colours 14 1" on the line proves that this file was read.
  void writeConfigOfType(int type, int port = 1) {
    DoorConfig c;
    c.bbsType = type;
    c.comPort = port;
    c.foreground = 14;
    c.background = 1;
    writeFile(dir.path() / "Config.dor", configFileBytes(c));
  }
};

const std::vector<std::string> kBanner = {"{clear}Realmholds door kit", "Written for the Realmholds game of world politics",
                                          "", "Initializing...."};

// No Config.dor is written, so this also covers creating it. The names are typed in small letters
// and stored in capitals, while the screen shows them as typed.
TEST(DoorStart, LocalModeAsksTheNamesAtTheKeyboard) {
  StartFixture f;
  f.clock.time = {21, 30, 15, 0};
  f.local.type("john").type("smith");
  EXPECT_EQ(f.run({"/L"}), std::nullopt);

  std::vector<std::string> expected = kBanner;
  expected.push_back("Configuration file [Config.dor] not found, creating new one.");
  for (const char* line : {"{clear}Local mode operation enabled.", "", "Please enter your first name:", ">john",
                           "Please enter your last name:", ">smith"})
    expected.push_back(line);
  EXPECT_EQ(f.local.lines(), expected);

  DoorCaller want;
  want.firstName = "JOHN";
  want.lastName = "SMITH";
  want.localMode = true;
  want.graphicsLevel = 3;
  want.ansiCapable = true;
  want.timeAllowed = 120;
  want.accessLevel = 255;
  want.comPort = 1;
  // Second 15 is the first reading of the ticking clock; a start taken at the second reading would
  // have 16.
  want.visitStart = {21, 30, 15, 0};
  EXPECT_EQ(f.caller, want);
  // No line is opened in local mode; the default colours still go out.
  EXPECT_EQ(f.line.calls, (std::vector<std::string>{"prepare", "port 0", "local", "colours 7 0", "output"}));
  EXPECT_EQ(f.local.screen.foreground(), 7);
}

TEST(DoorStart, LocalModeNamesAreCutToThirty) {
  StartFixture f;
  f.local.type(std::string(40, 'a')).type("b");
  f.run({"/l"});
  EXPECT_EQ(f.caller.firstName, std::string(30, 'A'));
  EXPECT_EQ(f.caller.lastName, "B");
}

// The words match in either case. Type 7 would otherwise look for a DORINFO file, and none is
// written here, so getting through without an exit shows that the drop file is skipped. Access
// level is 0, unlike the 255 of local mode.
TEST(DoorStart, MaintenanceWordsStartThePseudoCaller) {
  for (const char* word : {"/poll", "/Help", "/DUMP"}) {
    StartFixture f;
    f.writeConfigOfType(7, 3);
    EXPECT_EQ(f.run({word}), std::nullopt) << word;
    EXPECT_EQ(f.caller.firstName, "SYSTEM");
    EXPECT_EQ(f.caller.lastName, "MAINT");
    EXPECT_TRUE(f.caller.localMode);
    EXPECT_EQ(f.caller.timeAllowed, 120);
    EXPECT_EQ(f.caller.graphicsLevel, 3);
    EXPECT_TRUE(f.caller.ansiCapable);
    EXPECT_EQ(f.caller.accessLevel, 0);
    EXPECT_EQ(f.caller.baudRate, 0);
    EXPECT_EQ(f.local.lines(), kBanner);  // no drop file, no questions
    EXPECT_EQ(f.line.calls, (std::vector<std::string>{"prepare", "port 2", "local", "colours 14 1", "output"}));
  }
}

TEST(DoorStart, SetupSwitchRunsTheEditorSavesAndEnds) {
  StartFixture f;
  // Menu item 7 takes the new foreground, 12, and Q leaves the editor, which saves.
  f.local.type("7").type("12").type("Q");
  EXPECT_EQ(f.run({"/c"}), 0);
  DoorConfig saved = blankDoorConfig();
  // A second script takes whatever readConfig shows, so the last line checked in f.local is still
  // the editor's own.
  LocalScript quiet;
  readConfig(saved, quiet.teletype, f.dir.path());
  EXPECT_EQ(saved.foreground, 12);
  EXPECT_EQ(f.local.lines().back(), "Saving configuration data.");
  EXPECT_EQ(f.line.calls, std::vector<std::string>{"prepare"});
  EXPECT_EQ(f.caller, DoorCaller{});  // no visit started: not even its time
}

TEST(DoorStart, OtherParametersReadTheDropFileAndShowTheCaller) {
  StartFixture f;
  // With port 0 configured, COM2 from the drop file counts: it is shown as 2 and set on the line
  // as port 1. With no parameter the file name is plain DORINFO.DEF and the node number stays 0.
  f.writeConfigOfType(7, 0);
  f.clock.time = {9, 0, 0, 0};
  writeFile(f.dir.path() / "DORINFO.DEF",
            "BBS\r\nSY\r\nSOP\r\nCOM2\r\n2400 BAUD,N,8,1\r\n\r\nAnn\r\nLee\r\nTown\r\n0\r\n20\r\n33\r\n");
  EXPECT_EQ(f.run({}), std::nullopt);
  std::vector<std::string> expected = kBanner;
  for (const char* line : {"", "Com port information", "    Baud rate: 2400", "        Local: FALSE",
                           "     Graphics: 1", "    Time left: 33", "     Com Port: 2", "         User: ANN LEE",
                           " Access level: 20", ""})
    expected.push_back(line);
  EXPECT_EQ(f.local.lines(), expected);
  // The fake clock adds up delays instead of waiting; this is the pause showComInfo makes after
  // its lines.
  EXPECT_EQ(f.clock.delayedMs, 1000);
  EXPECT_EQ(f.caller.nodeNumber, 0);
  EXPECT_FALSE(f.caller.ansiCapable);  // plain text caller
  // The visit's clock starts before the drop file is read, at the first reading.
  EXPECT_EQ(f.caller.visitStart.hour, 9);
  EXPECT_EQ(f.caller.visitStart.second, 0);
  EXPECT_EQ(f.line.calls, (std::vector<std::string>{"prepare", "port 1", "open 2400", "colours 14 1", "output"}));
}

// Notes how much the local screen had shown when the time of day was first read.
struct WatchingClock : FakeClock {
  // Must point at the screen text before the first call of now(), which reads through it.
  const std::string* shown = nullptr;
  std::optional<std::size_t> shownAtFirstReading;
  TimeOfDay now() override {
    // Later readings leave the mark alone, so it keeps the length of the text at the very first
    // one.
    if (!shownAtFirstReading) shownAtFirstReading = shown->size();
    return time;
  }
};

TEST(DoorStart, TheVisitClockStartsBeforeTheDropFileIsRead) {
  StartFixture f;
  f.writeConfigOfType(1);
  writeFile(f.dir.path() / "KELPDOOR", std::string(69, '\0'));
  WatchingClock clock;
  clock.shown = &f.local.shown;
  clock.time = {23, 59, 58, 50};
  // Built by hand because run() always passes the fixture's own ticking clock.
  DoorStart start{f.config, f.caller, f.local.teletype, clock, f.line, {}, f.dir.path()};
  doorStart(start);
  ASSERT_TRUE(clock.shownAtFirstReading);
  // Read after the banner and the configuration, before the reader's first line.
  EXPECT_EQ(f.local.shown.substr(0, *clock.shownAtFirstReading),
            "{clear}Realmholds door kit\r\nWritten for the Realmholds game of world politics\r\n\r\nInitializing....\r\n");
  // 25 is the length of the expected line with its CR LF, so the comparison begins exactly where
  // the first reading fell.
  EXPECT_EQ(f.local.shown.substr(*clock.shownAtFirstReading, 25), "Opening file \"Kelpdoor\"\r\n");
  EXPECT_EQ(f.caller.visitStart.hour, 23);
  EXPECT_EQ(f.caller.visitStart.hundredths, 50);
}

// No drop file exists here; baud rate, time and names come from the parameters. The names keep
// their small letters, unlike those typed in local mode.
TEST(DoorStart, QuickBbsTakesTheCallerFromTheParametersBeforeThePortIsSet) {
  StartFixture f;
  f.writeConfigOfType(3, 0);
  EXPECT_EQ(f.run({"2400", "45", "x", "john", "smith", "1"}), std::nullopt);
  std::vector<std::string> expected = kBanner;
  for (const char* line : {"", "Com port information", "    Baud rate: 2400", "        Local: FALSE",
                           "     Graphics: 3", "    Time left: 45", "     Com Port: 1", "         User: john smith",
                           " Access level: 0", ""})
    expected.push_back(line);
  EXPECT_EQ(f.local.lines(), expected);
  EXPECT_TRUE(f.caller.ansiCapable);
  // The variable port became COM1 in the reader, so the line is port 0.
  EXPECT_EQ(f.line.calls, (std::vector<std::string>{"prepare", "port 0", "open 2400", "colours 14 1", "output"}));
}

// On a mono display the screen and the remembered colours part: the screen stays at 7 on 0 while
// the teletype holds 14 on 1.
TEST(DoorStart, TheLocalColoursComeFromTheConfiguration) {
  struct Row {
    const char* what;
    bool colourDisplay;
    int screenForeground, screenBackground;
  };
  const Row kRows[] = {
      {"a colour display shows them", true, 14, 1},
      {"a mono display keeps grey on black", false, 7, 0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    StartFixture f;
    DoorConfig c;
    c.foreground = 14;
    c.background = 1;
    c.colourDisplay = row.colourDisplay;
    writeFile(f.dir.path() / "Config.dor", configFileBytes(c));
    EXPECT_EQ(f.run({"/M"}), std::nullopt);
    EXPECT_EQ(f.local.screen.foreground(), row.screenForeground);
    EXPECT_EQ(f.local.screen.background(), row.screenBackground);
    // Either way they are remembered as the current local colours.
    EXPECT_EQ(f.local.teletype.foreground(), 14);
    EXPECT_EQ(f.local.teletype.background(), 1);
  }
}

// A switch must match as a whole. "/C2" is therefore taken as the node part of a file name, giving
// DORINFO/C2.DEF. The setup switch also ends with code 0, so the last line shown is what tells the
// two apart.
TEST(DoorStart, ALongerParameterIsNoSwitch) {
  for (const char* parameter : {"/C2", "/CONFIG", "/LOCAL"}) {
    StartFixture f;
    f.writeConfigOfType(7);
    EXPECT_EQ(f.run({parameter}), 0) << parameter;  // it names a DORINFO file that is not there
    EXPECT_EQ(f.local.lines().back(), std::string("Can't open DORINFO") + parameter + ".DEF");
  }
}

// Nothing but Config.dor is in the directory, and the start-up still goes on: type 5 needs no drop
// file. The caller keeps blank values, so the line is opened at baud 0, on the configured COM2.
TEST(DoorStart, TypesFiveAndSixGiveAnEmptyCallerOnTheLine) {
  StartFixture f;
  f.writeConfigOfType(5, 2);
  EXPECT_EQ(f.run({}), std::nullopt);
  EXPECT_EQ(f.caller.firstName, "");
  EXPECT_EQ(f.caller.timeAllowed, 0);
  EXPECT_FALSE(f.caller.localMode);
  EXPECT_EQ(f.line.calls, (std::vector<std::string>{"prepare", "port 1", "open 0", "colours 14 1", "output"}));
}

TEST(DoorStart, MendedADropFileThatSaysLocalStillPlaysOnTheCallersLine) {
  // COM0 in a DORINFO file: the BBS's own console on DOS, but on Linux the
  // line the BBS hands over is always the caller's.
  StartFixture f;
  f.writeConfigOfType(7, 0);
  writeFile(f.dir.path() / "DORINFO.DEF",
            "BBS\r\nSY\r\nSOP\r\nCOM0\r\n0 BAUD,N,8,1\r\n\r\nAnn\r\nLee\r\nTown\r\n2\r\n20\r\n33\r\n");
  EXPECT_EQ(f.run({}), std::nullopt);
  EXPECT_FALSE(f.caller.localMode);
  // Three lines past the banner's four: a blank, the heading and the baud rate come before this
  // one.
  EXPECT_EQ(f.local.lines()[kBanner.size() + 3], "        Local: FALSE");
  // COM0 less one gives port -1; the line is still opened, and there is no "local" call.
  EXPECT_EQ(f.line.calls, (std::vector<std::string>{"prepare", "port -1", "open 0", "colours 14 1", "output"}));
}

// The missing file is reported on the local screen and ends the program with code 0. "prepare"
// comes before the drop file is read, the port and the opening after it.
TEST(DoorStart, AMissingDropFileEndsBeforeTheLineIsOpened) {
  StartFixture f;
  f.writeConfigOfType(1);
  EXPECT_EQ(f.run({}), 0);
  EXPECT_EQ(f.local.lines().back(), "\a\aError in opening \"Kelpdoor\"");
  EXPECT_EQ(f.line.calls, std::vector<std::string>{"prepare"});
}

TEST(ShowComInfo, NumbersWithoutPadding) {
  LocalScript local;
  FakeClock clock;
  DoorCaller caller;
  caller.baudRate = 300;
  caller.localMode = true;
  caller.graphicsLevel = 4;
  caller.timeAllowed = 5;
  caller.comPort = 0;
  caller.firstName = "A";
  caller.lastName = "";
  // Five digits beside the one-digit values show that no number is padded to a width.
  caller.accessLevel = 65535;
  showComInfo(caller, local.teletype, clock);
  // The raw text is compared so that the blank after "A", left by the empty last name, and the
  // closing empty line both count.
  EXPECT_EQ(local.shown,
            "\r\nCom port information\r\n    Baud rate: 300\r\n        Local: TRUE\r\n     Graphics: 4\r\n"
            "    Time left: 5\r\n     Com Port: 0\r\n         User: A \r\n Access level: 65535\r\n\r\n");
  EXPECT_EQ(clock.delayedMs, 1000);
}

}  // namespace
}  // namespace realm
