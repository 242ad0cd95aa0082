#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "door/common/door_text.hpp"
#include "door/config/door_config_io.hpp"
#include "door/local_script.hpp"
#include "door/start/door_start.hpp"
#include "platform/files/runtime_error.hpp"
#include "support/fakes.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

using testing::LocalScript;
using testing::TempDir;

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The 19 lines of a file with CR LF after each.
std::string fileOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

const std::vector<std::string> kDefaultLines = {
    "ARLEN", "HOBART", "The Not-Yet-Named bbs", "1", "1", "YES", "7", "0", "0", "7",
    "YES",   "YES",    "YES",                   "1024", "1024", "0", "7", "15", "YES",
};

TEST(ReadConfig, MissingFileIsCreatedByteForByteWithTheDefaults) {
  TempDir dir;
  LocalScript local;
  DoorConfig config = blankDoorConfig();
  readConfig(config, local.teletype, dir.path());

  EXPECT_EQ(fileText(dir.path() / "Config.dor"),
            "ARLEN\r\nHOBART\r\nThe Not-Yet-Named bbs\r\n1\r\n1\r\nYES\r\n7\r\n0\r\n0\r\n7\r\n"
            "YES\r\nYES\r\nYES\r\n1024\r\n1024\r\n0\r\n7\r\n15\r\nYES\r\n");
  EXPECT_EQ(local.lines(), std::vector<std::string>{"Configuration file [Config.dor] not found, creating new one."});
  EXPECT_EQ(config, DoorConfig{});
  EXPECT_EQ(config.bbsType, 1);
  EXPECT_EQ(config.comPort, 1);
  EXPECT_TRUE(config.statusLine);
  EXPECT_EQ(config.foreground, 7);
  EXPECT_EQ(config.background, 0);
  EXPECT_EQ(config.statusForeground, 0);
  EXPECT_EQ(config.statusBackground, 7);

  // The created file reads back as the same settings, without a message.
  LocalScript again;
  DoorConfig reread = blankDoorConfig();
  readConfig(reread, again.teletype, dir.path());
  EXPECT_EQ(reread, DoorConfig{});
  EXPECT_EQ(again.shown, "");
}

TEST(SaveConfig, WritesEveryFieldAndReadsBackTheSame) {
  TempDir dir;
  DoorConfig config;
  config.sysopFirstName = "Mary";
  config.sysopLastName = "Jones";
  config.bbsName = "Night Owl";
  config.bbsType = 7;
  config.comPort = 0;
  config.statusLine = false;
  config.foreground = 14;
  config.background = 1;
  config.statusForeground = 15;
  config.statusBackground = 4;
  config.ctsChecking = false;
  config.dsrChecking = true;
  config.xonXoff = false;
  config.inputBufferSize = -2;
  config.outputBufferSize = 4096;
  config.promptForeground = 3;
  config.promptBackground = 0;
  config.promptAnswerForeground = 12;
  config.colourDisplay = false;
  LocalScript local;
  saveConfig(config, local.teletype, dir.path());

  EXPECT_EQ(local.lines(), std::vector<std::string>{"Saving configuration data."});
  EXPECT_EQ(fileText(dir.path() / "Config.dor"),
            fileOf({"Mary", "Jones", "Night Owl", "7 Rbbs-pc 16.1", "0", "NO", "14", "1", "15", "4", "NO", "YES", "NO",
                    "-2", "4096", "3", "0", "12", "NO"}));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Config.dor.new"));

  DoorConfig reread = blankDoorConfig();
  readConfig(reread, local.teletype, dir.path());
  EXPECT_EQ(reread, config);
}

TEST(SaveConfig, EveryTypeIsSavedUnderItsNameAndReadsBack) {
  const char* kSaved[] = {"1 Kelpbbs 2.0", "2 Rbbs-pc 15.1", "3 Qbbs", "4 Pcboard 12.0",
                          "5 WWIV",        "6 Opus",         "7 Rbbs-pc 16.1", "8 Door32.sys",
                          "9 Door.sys"};
  for (int type = 1; type <= 9; ++type) {
    DoorConfig config;
    config.bbsType = type;
    std::vector<std::string> lines = configLines(config);
    EXPECT_EQ(lines[3], kSaved[type - 1]);
    DoorConfig reread = blankDoorConfig();
    applyConfigLines(reread, lines);
    EXPECT_EQ(reread.bbsType, type);
  }
}

TEST(ReadConfig, FirstCharacterRulesAndNumbersInBytes) {
  struct Row {
    const char* what;
    std::size_t line;
    std::string text;
    int type, port;
    bool status, cts, colour;
    int foreground, inputBuffer;
    std::string firstName;
  };
  const Row kRows[] = {
      // a type line that starts with another character keeps the value before the read (0)
      {"type X", 4, "X Kelpbbs", 0, 1, true, true, true, 7, 1024, "ARLEN"},
      // only the first character counts
      {"type 3 and text", 4, "3 anything", 3, 1, true, true, true, 7, 1024, "ARLEN"},
      // 0 is not a type
      {"type 0", 4, "0", 0, 1, true, true, true, 7, 1024, "ARLEN"},
      // 8 and 9 are DOOR32.SYS and DOOR.SYS, saved as "8 Door32.sys" and "9 Door.sys"
      {"type 8", 4, "8 Door32.sys", 8, 1, true, true, true, 7, 1024, "ARLEN"},
      {"type 9", 4, "9 Door.sys", 9, 1, true, true, true, 7, 1024, "ARLEN"},
      // an empty type line
      {"type empty", 4, "", 0, 1, true, true, true, 7, 1024, "ARLEN"},
      // port 5 is not a port: 0 as before the read
      {"port 5", 5, "5", 1, 0, true, true, true, 7, 1024, "ARLEN"},
      {"port COM2", 5, "COM2", 1, 0, true, true, true, 7, 1024, "ARLEN"},
      {"port 4", 5, "4", 1, 4, true, true, true, 7, 1024, "ARLEN"},
      // y in lower case enables; anything but Y disables
      {"status yes", 6, "yes", 1, 1, true, true, true, 7, 1024, "ARLEN"},
      {"status NO", 6, "NO", 1, 1, false, true, true, 7, 1024, "ARLEN"},
      {"status TRUE", 6, "TRUE", 1, 1, false, true, true, 7, 1024, "ARLEN"},
      {"cts n", 11, "n", 1, 1, true, false, true, 7, 1024, "ARLEN"},
      {"display MONO", 19, "MONO", 1, 1, true, true, false, 7, 1024, "ARLEN"},
      // a colour is stored in a byte: 300 keeps its low 8 bits, 44
      {"colour 300", 7, "300", 1, 1, true, true, true, 44, 1024, "ARLEN"},
      {"colour -1", 7, "-1", 1, 1, true, true, true, 255, 1024, "ARLEN"},
      // blanks around a number are skipped
      {"colour blanks", 7, "  12  ", 1, 1, true, true, true, 12, 1024, "ARLEN"},
      // a buffer size is a signed 16-bit number
      {"buffer 40000", 14, "40000", 1, 1, true, true, true, 7, 40000 - 65536, "ARLEN"},
      // names are cut to 30 characters
      {"long name", 1, std::string(35, 'N'), 1, 1, true, true, true, 7, 1024, std::string(30, 'N')},
  };
  for (const Row& row : kRows) {
    std::vector<std::string> lines = kDefaultLines;
    lines[row.line - 1] = row.text;
    DoorConfig config = blankDoorConfig();
    applyConfigLines(config, splitTextLines(fileOf(lines)));
    SCOPED_TRACE(row.what);
    EXPECT_EQ(config.bbsType, row.type);
    EXPECT_EQ(config.comPort, row.port);
    EXPECT_EQ(config.statusLine, row.status);
    EXPECT_EQ(config.ctsChecking, row.cts);
    EXPECT_EQ(config.colourDisplay, row.colour);
    EXPECT_EQ(config.foreground, row.foreground);
    EXPECT_EQ(config.inputBufferSize, row.inputBuffer);
    EXPECT_EQ(config.sysopFirstName, row.firstName);
  }
}

TEST(ReadConfig, TypeAndPortKeepTheValueHeldBeforeTheRead) {
  std::vector<std::string> lines = kDefaultLines;
  lines[3] = "?";
  lines[4] = "?";
  DoorConfig config = blankDoorConfig();
  config.bbsType = 4;
  config.comPort = 2;
  applyConfigLines(config, lines);
  EXPECT_EQ(config.bbsType, 4);
  EXPECT_EQ(config.comPort, 2);
}

TEST(ReadConfig, UnusableTypeAndPortLinesLeaveThemZeroWhateverTheSettingsHeld) {
  // The door reads the file into settings that hold the built-in defaults
  // (type 1, COM1): the lines that cannot be used still leave 0, not those.
  struct Row {
    const char* what;
    const char* typeLine;
    const char* portLine;
    int type, port;
  } kRows[] = {
      {"both unusable", "X Kelpbbs", "COM2", 0, 0},
      {"type 0 and port 9", "0", "9", 0, 0},
      {"empty lines", "", "", 0, 0},
      {"usable lines are taken", "4 Pcboard 12.0", "3", 4, 3},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    std::vector<std::string> lines = kDefaultLines;
    lines[3] = row.typeLine;
    lines[4] = row.portLine;
    std::ofstream(dir.path() / "Config.dor", std::ios::binary) << fileOf(lines);
    LocalScript local;
    DoorConfig config;  // type 1, port 1
    config.foreground = 3;
    readConfig(config, local.teletype, dir.path());
    EXPECT_EQ(config.bbsType, row.type);
    EXPECT_EQ(config.comPort, row.port);
    EXPECT_EQ(config.foreground, 7);  // the rest is the file's
    EXPECT_EQ(local.shown, "");
  }
}

TEST(ReadConfig, AnUnsetTypeIsSavedAsItsNumberAndStaysUnset) {
  TempDir dir;
  DoorConfig config = blankDoorConfig();
  config.foreground = 7;
  LocalScript local;
  saveConfig(config, local.teletype, dir.path());
  EXPECT_EQ(configLines(config)[3], "0");
  DoorConfig reread;  // type 1, port 1
  readConfig(reread, local.teletype, dir.path());
  EXPECT_EQ(reread.bbsType, 0);
  EXPECT_EQ(reread.comPort, 0);
  EXPECT_EQ(shownBbsTypeName(reread.bbsType), "Not set");
  EXPECT_EQ(shownPortName(reread.comPort), "Variable");
}

TEST(ReadConfig, ANumberLineWithoutANumberLeavesTheSettingsAsTheyWere) {
  TempDir dir;
  std::vector<std::string> lines = kDefaultLines;
  lines[3] = "7";
  lines[8] = "grey";
  std::ofstream(dir.path() / "Config.dor", std::ios::binary) << fileOf(lines);
  LocalScript local;
  DoorConfig config;
  EXPECT_THROW(readConfig(config, local.teletype, dir.path()), RuntimeError);
  EXPECT_EQ(config, DoorConfig{});
}

// The start-up with a Config.dor whose type and port lines cannot be used:
// no drop file is read (a KELPDOOR beside it stays unread), the caller is
// empty with no minutes, and the port is the variable one.
struct PortRecorder final : DoorLineControl {
  std::vector<std::string> calls;
  void setPortNumber(int port) override { calls.push_back("port " + std::to_string(port)); }
  void openLine(int baud) override { calls.push_back("open " + std::to_string(baud)); }
};

TEST(DoorStart, AnUnsetTypeReadsNoDropFileAndAnUnsetPortIsNone) {
  TempDir dir;
  std::vector<std::string> lines = kDefaultLines;
  lines[3] = "?";
  lines[4] = "?";
  std::ofstream(dir.path() / "Config.dor", std::ios::binary) << fileOf(lines);
  std::string kelpdoor(69, '\0');
  kelpdoor[3] = 60;  // 60 minutes
  kelpdoor[5] = 3;
  kelpdoor.replace(6, 3, "ANN");
  std::ofstream(dir.path() / "KELPDOOR", std::ios::binary) << kelpdoor;

  LocalScript local;
  testing::FakeClock clock;
  PortRecorder line;
  DoorConfig config;
  DoorCaller caller;
  DoorStart start{config, caller, local.teletype, clock, line, {}, dir.path()};
  doorStart(start);
  EXPECT_EQ(config.bbsType, 0);
  EXPECT_EQ(local.shown.find("Kelpdoor"), std::string::npos);
  EXPECT_EQ(caller.firstName, "");
  EXPECT_EQ(caller.timeAllowed, 0);
  EXPECT_EQ(caller.comPort, 0);
  EXPECT_EQ(line.calls, (std::vector<std::string>{"port -1", "open 0"}));
}

TEST(ReadConfig, ANumberLineWithoutANumberStopsWithTheInputOutputError) {
  struct Row {
    std::size_t line;
    const char* text;
  };
  const Row kRows[] = {
      {7, "abc"},    // not a number
      {8, ""},       // an empty number line
      {14, "12abc"}, // digits run into letters
      {18, "-"},     // a sign alone
  };
  for (const Row& row : kRows) {
    std::vector<std::string> lines = kDefaultLines;
    lines[row.line - 1] = row.text;
    DoorConfig config = blankDoorConfig();
    try {
      applyConfigLines(config, lines);
      ADD_FAILURE() << "line " << row.line << " '" << row.text << "' was taken";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), kInvalidNumber);
      EXPECT_EQ(error.where(), "Config.dor line " + std::to_string(row.line));
    }
  }
  // A file cut short has no number where one is due.
  std::vector<std::string> shortFile(kDefaultLines.begin(), kDefaultLines.begin() + 6);
  DoorConfig config = blankDoorConfig();
  EXPECT_THROW(applyConfigLines(config, shortFile), RuntimeError);
}

TEST(ReadConfig, ADirectoryInsteadOfTheFileIsReportedNotReplaced) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "Config.dor");
  LocalScript local;
  DoorConfig config = blankDoorConfig();
  EXPECT_THROW(readConfig(config, local.teletype, dir.path()), RuntimeError);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "Config.dor"));
}

TEST(ReadBbsName, TheThirdLineCutTo70OrTheDefaultWithoutMakingTheFile) {
  TempDir dir;
  EXPECT_EQ(readBbsName(dir.path()), "The Not-Yet-Named bbs");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Config.dor"));
  // The name alone is wanted: a number line without a number stops nothing.
  std::vector<std::string> lines = kDefaultLines;
  lines[2] = "Night Owl " + std::string(70, 'x');
  lines[6] = "seven";
  std::ofstream(dir.path() / "Config.dor", std::ios::binary) << fileOf(lines);
  EXPECT_EQ(readBbsName(dir.path()), "Night Owl " + std::string(60, 'x'));
  std::ofstream(dir.path() / "Config.dor", std::ios::binary) << "ARLEN\r\nHOBART\r\n";
  EXPECT_EQ(readBbsName(dir.path()), "");
  // A name that holds no regular file is no file, and stays as it is.
  std::filesystem::remove(dir.path() / "Config.dor");
  std::filesystem::create_directory(dir.path() / "Config.dor");
  EXPECT_EQ(readBbsName(dir.path()), "The Not-Yet-Named bbs");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "Config.dor"));
}

}  // namespace
}  // namespace realm
