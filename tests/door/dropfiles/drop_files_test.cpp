/*
 * Checks the readers that turn a BBS's drop file, or its command line, into a DoorCaller. The
 * format readers are called directly with lines, bytes or parameters, and again through
 * readDropFile, which finds the file in a fresh temporary directory and writes what the sysop sees
 * to a LocalScript. Failure has two forms here: a ProgramExit after a message, which readEnding
 * turns into an exit code, and a RuntimeError, which the test catches itself. The record builders
 * place fields at fixed byte offsets, so they must change together with the readers they feed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "door/config/door_config.hpp"
#include "door/dropfiles/dorinfo_def.hpp"
#include "door/dropfiles/drop_files.hpp"
#include "door/dropfiles/kelpdoor.hpp"
#include "door/dropfiles/pcboard_sys.hpp"
#include "door/dropfiles/quickbbs_parameters.hpp"
#include "door/dropfiles/rbbs_messages.hpp"
#include "door/local_script.hpp"
#include "platform/files/runtime_error.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

using testing::LocalScript;
using testing::TempDir;

// Binary mode keeps CR LF pairs and NUL bytes exactly as given. The unnamed stream closes at the
// end of the statement, so the bytes are on file before a reader opens it.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string dorinfoText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Reads the drop file and gives the exit code if the program was ended.
std::optional<int> readEnding(int type, const std::vector<std::string>& parameters, DoorCaller& caller,
                              LocalScript& local, const std::filesystem::path& dir) {
  // An exception other than ProgramExit passes through to the test, so a RuntimeError cannot be
  // mistaken for an ordinary ending.
  try {
    readDropFile({type, parameters, dir}, caller, local.teletype);
  } catch (const ProgramExit& end) {
    return end.code();
  }
  // No value means the reader returned normally. That must stay apart from 0, which is the exit
  // code a missing drop file gives.
  return std::nullopt;
}

// Both results are checked in each row because a rate of 0 does not by itself mean local: "0 BAUD"
// and "LOCAL BAUD" both give 0, and only the second sets the flag. The one character before BAUD
// is dropped whatever it is. The 16-bit limit is the signed one: 14400 fits below 32767, 38400
// does not.
TEST(DorinfoSpeed, TheSpeedLineSaysLocalOnlyBeforeBaud) {
  struct Row {
    const char* line;
    int baudRate;
    bool local;
  };
  const Row kRows[] = {
      {"2400 BAUD,N,8,1", 2400, false},  // the usual line
      {"0 BAUD,N,8,1", 0, false},        // no speed, yet a caller on the line
      {"LOCAL BAUD", 0, true},           // the blank before BAUD is left out: LOCAL
      {"LOCALBAUD", 0, true},            // the L just before BAUD is left out: LOCA
      {"LOCAL", 0, false},               // no BAUD: nothing, and not local by itself
      {"9600 baud", 9600, false},        // upper-cased before the search
      {"local baud", 0, true},           // and before LOCAL is recognised
      {" 14400 BAUD", 14400, false},     // one leading blank removed
      {"BAUD", 0, false},                // BAUD at the start gives nothing
      {"2400  BAUD", 0, false},          // a second blank stays and spoils the number
      {"38400 BAUD", 0, false},          // beyond a 16-bit number: 0
  };
  for (const Row& row : kRows) {
    DorinfoSpeed speed = dorinfoSpeed(row.line);
    EXPECT_EQ(speed.baudRate, row.baudRate) << row.line;
    EXPECT_EQ(speed.local, row.local) << row.line;
  }
}

TEST(DorinfoLines, AWholeFile) {
  DoorCaller caller;
  readDorinfoLines({"NIGHT OWL BBS", "MARY", "JONES", "COM2", "2400 BAUD,N,8,1", " 0", "john", "smith",
                    "Springfield", " 2  ", "50", "45 "},
                   caller);
  EXPECT_EQ(caller.comPort, 2);
  EXPECT_EQ(caller.baudRate, 2400);
  EXPECT_FALSE(caller.localMode);
  EXPECT_EQ(caller.firstName, "JOHN");
  EXPECT_EQ(caller.lastName, "SMITH");
  EXPECT_EQ(caller.graphicsLevel, 3);  // " 2  " is 2, plus 1
  EXPECT_EQ(caller.accessLevel, 50);
  EXPECT_EQ(caller.timeAllowed, 45);
}

TEST(DorinfoLines, PortGraphicsNamesAndMissingLines) {
  struct Row {
    const char* what;
    std::vector<std::string> lines;
    int comPort;
    // Set by either of two lines: a port that reads as 0 (COM0, COMX) or LOCAL on the speed line.
    // The port number is kept in the second case, so COM1 with LOCAL BAUD is port 1 and local.
    bool local;
    int graphics;
    std::string first;
    int minutes;
  };
  const Row kRows[] = {
      {"COM0 is local", {"b", "s", "l", "COM0", "2400 BAUD", "", "a", "b", "", "1", "10", "20"}, 0, true, 2, "A", 20},
      {"a port without a digit is local", {"b", "s", "l", "COMX", "2400 BAUD", "", "a", "b", "", "0", "", "9"}, 0, true, 1, "A", 9},
      {"LOCAL BAUD on COM1 is local", {"b", "s", "l", "COM1", "LOCAL BAUD", "", "a", "b", "", "3", "", "9"}, 1, true, 4, "A", 9},
      {"names cut to 30", {"b", "s", "l", "COM3", "2400 BAUD", "", std::string(40, 'x'), "b", "", "0", "", "5"}, 3, false, 1, std::string(30, 'X'), 5},
      {"a file of five lines: the rest reads as 0", {"b", "s", "l", "COM1", "2400 BAUD"}, 1, false, 1, "", 0},
      {"numbers that are not numbers read as 0", {"b", "s", "l", "COM1", "2400 BAUD", "", "a", "b", "", "x", "y", "z"}, 1, false, 1, "A", 0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    DoorCaller caller;
    readDorinfoLines(row.lines, caller);
    EXPECT_EQ(caller.comPort, row.comPort);
    EXPECT_EQ(caller.localMode, row.local);
    EXPECT_EQ(caller.graphicsLevel, row.graphics);
    EXPECT_EQ(caller.firstName, row.first);
    EXPECT_EQ(caller.timeAllowed, row.minutes);
  }
}

TEST(ReadDropFile, DorinfoFileNameAndNodeFromTheFirstParameter) {
  TempDir dir;
  const std::string file = dorinfoText({"BBS", "S", "Y", "COM1", "9600 BAUD,N,8,1", "", "Ann", "Lee", "Town", "2", "30", "60"});
  writeFile(dir.path() / "DORINFO.DEF", file);
  writeFile(dir.path() / "DORINFO2.DEF", file);

  DoorCaller caller;
  // Neither value is in the file or the parameters, so the 0 and the 30 expected below prove that
  // the reader overwrites both. With no parameter the node becomes 0 rather than keeping the 9.
  caller.nodeNumber = 9;
  caller.accessLevel = 7;
  LocalScript local;
  EXPECT_EQ(readEnding(kBbsRbbs16, {}, caller, local, dir.path()), std::nullopt);
  EXPECT_EQ(caller.nodeNumber, 0);
  EXPECT_EQ(caller.firstName, "ANN");
  EXPECT_EQ(caller.accessLevel, 30);
  EXPECT_EQ(local.shown, "");

  // A fresh caller, so nothing the first read stored can satisfy the checks on the second.
  DoorCaller second;
  EXPECT_EQ(readEnding(kBbsRbbs16, {"2"}, second, local, dir.path()), std::nullopt);
  EXPECT_EQ(second.nodeNumber, 2);
  EXPECT_EQ(second.baudRate, 9600);
  EXPECT_EQ(second.graphicsLevel, 3);
}

// The option acts as a floor of 3 on the finished level, after the file's number has had its 1
// added. DORINFO graphics 0 becomes 1 and is raised to 3, graphics 1 becomes 2 and is raised to 3,
// while graphics 3 becomes 4 and stays.
TEST(ReadDropFile, AnsiOptionRaisesALevelWithoutColourToAnsi) {
  struct Row {
    const char* what;
    int type;
    std::string fileName;
    std::string file;
    bool ansi;
    int graphics;
  };
  const auto dorinfo = [](const std::string& graphics) {
    return dorinfoText({"BBS", "S", "Y", "COM1", "9600 BAUD", "", "Ann", "Lee", "Town", graphics, "30", "60"});
  };
  const std::string door32 = "2\r\n9\r\n57600\r\nBBS\r\n3\r\nAnn Lee\r\nannie\r\n20\r\n60\r\n";
  const Row kRows[] = {
      {"DORINFO graphics 1: graphics without colour", kBbsRbbs16, "DORINFO1.DEF", dorinfo("1"), false, 2},
      {"DORINFO graphics 1 with --ansi", kBbsRbbs16, "DORINFO1.DEF", dorinfo("1"), true, 3},
      {"DORINFO graphics 0 with --ansi", kBbsRbbs16, "DORINFO1.DEF", dorinfo("0"), true, 3},
      {"a higher level stays as the file gives it", kBbsRbbs16, "DORINFO1.DEF", dorinfo("3"), true, 4},
      {"DOOR32.SYS plain text with --ansi", kBbsDoor32, "DOOR32.SYS", door32 + "0\r\n1\r\n", true, 3},
      {"DOOR32.SYS plain text without it", kBbsDoor32, "DOOR32.SYS", door32 + "0\r\n1\r\n", false, 1},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    writeFile(dir.path() / row.fileName, row.file);
    DoorCaller caller;
    LocalScript local;
    // The braces fill the request by position, so the option has to stay sixth. The fourth field
    // can name the drop file outright; left empty, the file is looked for in the directory by type
    // and parameters. An unexpected ProgramExit is not caught here and fails the test.
    readDropFile({row.type, {"1"}, dir.path(), std::nullopt, false, row.ansi}, caller, local.teletype);
    EXPECT_EQ(caller.graphicsLevel, row.graphics);
  }
}

TEST(ReadDropFile, MissingFilesSayWhichAndEndTheProgram) {
  struct Row {
    int type;
    std::vector<std::string> parameters;
    std::string shown;
  };
  const Row kRows[] = {
      {kBbsRbbs16, {"3"}, "Can't open DORINFO3.DEF\r\n"},
      // DORINFO1.DEF beside it: the node to give is told.
      {kBbsRbbs16, {}, "Can't open DORINFO.DEF\r\nThe game directory holds DORINFO1.DEF, the DORINFO file of node 1, "
                       "but with no node number the door reads DORINFO.DEF: give the node number as the door's first "
                       "parameter (realmholds 1; in the BBS's door command its node-number placeholder, %# in "
                       "Synchronet).\r\n"},
      // a parameter that would leave the game directory is never opened
      {kBbsRbbs16, {"/../../DORINFO1"}, "Can't open DORINFO/../../DORINFO1.DEF\r\n"},
      {kBbsKelp, {}, "Opening file \"Kelpdoor\"\r\n\a\aError in opening \"Kelpdoor\"\r\n"},
      {kBbsPcBoard, {}, "\a\a\aCan't read system file PCBOARD.SYS\a\a\a\r\n"},
  };
  for (const Row& row : kRows) {
    TempDir dir;
    // Written for every row, though only the row without a parameter may mention it: the hint
    // about DORINFO1.DEF must not appear when a node was named, as with node 3, or for the other
    // file types.
    writeFile(dir.path() / "DORINFO1.DEF", dorinfoText({"a"}));
    DoorCaller caller;
    LocalScript local;
    // A missing file of these types ends the program with code 0 after its message. A reader that
    // returned normally would give no value and fail the comparison.
    EXPECT_EQ(readEnding(row.type, row.parameters, caller, local, dir.path()), 0) << row.shown;
    EXPECT_EQ(local.shown, row.shown);
  }
}

TEST(ReadDropFile, RbbsMessagesFile) {
  TempDir dir;
  std::string bytes(256, 'x');
  std::string name = "JOHN VAN DYKE";
  // The name field is the first 31 bytes of the second 128-byte record, padded with blanks.
  // Everything around it is 'x', so a wrong offset or a field read too long would show up in the
  // name.
  bytes.replace(128, 31, name + std::string(31 - name.size(), ' '));
  writeFile(dir.path() / "messages", bytes);
  DoorCaller caller;
  LocalScript local;
  readDropFile({kBbsRbbs15, {}, dir.path()}, caller, local.teletype);
  EXPECT_EQ(caller.firstName, "JOHN");
  EXPECT_EQ(caller.lastName, "VANDYKE");
  EXPECT_EQ(caller.timeAllowed, 60);
  EXPECT_EQ(caller.graphicsLevel, 1);
  // The name is shown as stored, all 31 characters with the trailing blanks, not as the split and
  // joined form kept in the caller.
  EXPECT_EQ(local.lines(), (std::vector<std::string>{
                               "{clear}Loading rbbs information from rbbs-pc file \"MESSAGES\" ",
                               "",
                               "JOHN VAN DYKE                  ",
                           }));
}

TEST(RbbsName, SplitAtTheFirstBlankLaterWordsRunTogether) {
  struct Row {
    const char* field;
    const char* first;
    const char* last;
  };
  const Row kRows[] = {
      {"JOHN VAN DYKE", "JOHN", "VANDYKE"},  // later blanks dropped, words run together
      {"Ann Lee", "Ann", "Lee"},             // case as stored
      {"  Ann", "", "Ann"},                  // a leading blank leaves the first name empty
      {"Cher", "Cher", ""},                  // one word
  };
  for (const Row& row : kRows) {
    DoorCaller caller;
    std::string field = row.field;
    // Padded to the stored width, so the rows also prove that trailing blanks add nothing to the
    // last name.
    field.resize(31, ' ');
    readRbbsName(field, caller);
    EXPECT_EQ(caller.firstName, row.first) << row.field;
    EXPECT_EQ(caller.lastName, row.last) << row.field;
  }
  // A first name of the whole field without a blank stops at 30 characters.
  DoorCaller longName;
  readRbbsName(std::string(31, 'A'), longName);
  EXPECT_EQ(longName.firstName, std::string(30, 'A'));
  EXPECT_EQ(longName.lastName, "");
  // A file of one record has no name: blanks.
  std::vector<std::uint8_t> oneRecord(128, 'x');
  // The name would start at byte 128, which is just past the end of this data. The blanks must
  // come from a length check, and no 'x' of the first record may be taken instead.
  EXPECT_EQ(rbbsNameField(oneRecord), std::string(31, ' '));
}

// Unlike the DORINFO, Kelpdoor and PCBoard files, a missing messages file throws a RuntimeError,
// here with code 2 and the file name, instead of ending the program with a message.
TEST(ReadDropFile, MissingRbbsMessagesFileIsTheInputOutputError) {
  TempDir dir;
  DoorCaller caller;
  LocalScript local;
  try {
    readDropFile({kBbsRbbs15, {}, dir.path()}, caller, local.teletype);
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), 2);
    EXPECT_EQ(error.where(), "messages");
  }
}

// A KELPDOOR record.
std::string kelpRecord(int local, int speed, int minutes, std::string first, std::string last, int graphics) {
  // The layout is 69 bytes: local flag at 0, speed at 1, minutes at 3, first name at 5, last name
  // at 36, graphics at 67. Numbers are two bytes, low byte first: 2400 is 0x0960, stored as 0x60,
  // 0x09. A name is a length byte and room for 30 characters; a longer one would run over the
  // field behind it.
  std::string record(69, '\0');
  record[0] = static_cast<char>(local);
  record[1] = static_cast<char>(speed & 0xFF);
  record[2] = static_cast<char>(speed >> 8);
  record[3] = static_cast<char>(minutes & 0xFF);
  record[4] = static_cast<char>(minutes >> 8);
  record[5] = static_cast<char>(first.size());
  record.replace(6, first.size(), first);
  record[36] = static_cast<char>(last.size());
  record.replace(37, last.size(), last);
  record[67] = static_cast<char>(graphics & 0xFF);
  record[68] = static_cast<char>(graphics >> 8);
  return record;
}

// The numbers are chosen to need both bytes read as unsigned. 9600 is 0x2580, whose low byte 0x80
// would be negative as a signed char, and 300 minutes is 0x012C, which does not fit in one byte.
// Names keep their case and inner blanks, since the length byte marks where they end.
TEST(ReadDropFile, KelpdoorRecord) {
  struct Row {
    const char* what;
    int local, speed, minutes, graphics;
    int expectedGraphics;
  };
  const Row kRows[] = {
      {"graphics 4 is stored as 3", 0, 2400, 45, 4, 3},
      {"graphics 2 stays", 0, 9600, 300, 2, 2},
      {"a local flag", 1, 0, 60, 1, 1},
      {"any flag but 0 is local", 255, 0, 60, 1, 1},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    writeFile(dir.path() / "KELPDOOR", kelpRecord(row.local, row.speed, row.minutes, "Mary Ann", "de la Cruz", row.graphics));
    DoorCaller caller;
    LocalScript local;
    readDropFile({kBbsKelp, {}, dir.path()}, caller, local.teletype);
    EXPECT_EQ(local.shown, "Opening file \"Kelpdoor\"\r\n");
    EXPECT_EQ(caller.localMode, row.local != 0);
    EXPECT_EQ(caller.baudRate, row.speed);
    EXPECT_EQ(caller.timeAllowed, row.minutes);
    EXPECT_EQ(caller.firstName, "Mary Ann");
    EXPECT_EQ(caller.lastName, "de la Cruz");
    EXPECT_EQ(caller.graphicsLevel, row.expectedGraphics);
    // The record has no access level, so it stays 0.
    EXPECT_EQ(caller.accessLevel, 0);
  }
}

TEST(ReadDropFile, ShortRecordsAreTheInputOutputError) {
  for (int type : {kBbsKelp, kBbsPcBoard}) {
    TempDir dir;
    // Both files are one byte short of their record, 68 of 69 and 127 of 128, and both lie in the
    // directory each time; the type decides which one is read.
    writeFile(dir.path() / "KELPDOOR", std::string(68, '\0'));
    writeFile(dir.path() / "PCBOARD.SYS", std::string(127, ' '));
    DoorCaller caller;
    LocalScript local;
    try {
      readDropFile({type, {}, dir.path()}, caller, local.teletype);
      ADD_FAILURE() << "type " << type << " took a short record";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), kShortRead);
    }
  }
}

TEST(KelpdoorRecord, ALengthByteBeyondTheFieldReadsAsThirtyCharacters) {
  std::string record = kelpRecord(0, 2400, 10, "", "", 3);
  // The field holds 30 characters. Taking 200 at their word from offset 6 would run far past the
  // end of the 69-byte record.
  record[5] = static_cast<char>(200);
  record.replace(6, 30, std::string(30, 'z'));
  DoorCaller caller;
  // The reader takes a span of fixed size, so the count given here must be exactly 69. The cast
  // makes the bytes unsigned, without which the length 200 could read as a negative number.
  readKelpRecord(std::span<const std::uint8_t, 69>(reinterpret_cast<const std::uint8_t*>(record.data()), 69), caller);
  EXPECT_EQ(caller.firstName, std::string(30, 'z'));
}

// Parameters count by position: speed, minutes, one that no check here looks at, first name, last
// name, graphics. Those left off the end read as empty, so {"fast", "45"} gives empty names and
// level 1. Graphics is compared as text, which is why "1 " with a blank does not count as 1.
TEST(QuickParameters, TheCallerFromTheCommandLine) {
  struct Row {
    const char* what;
    std::vector<std::string> parameters;
    int speed, minutes, graphics;
    bool local;
    const char* first;
    const char* last;
  };
  const Row kRows[] = {
      {"the example", {"2400", "45", "x", "JOHN", "SMITH", "1"}, 2400, 45, 3, false, "JOHN", "SMITH"},
      {"case as typed", {"9600", "10", "x", "john", "Smith", "0"}, 9600, 10, 1, false, "john", "Smith"},
      {"speed 0 is local", {"0", "45", "x", "A", "B", "1"}, 0, 45, 3, true, "A", "B"},
      {"a speed that is not a number is 0 and local", {"fast", "45"}, 0, 45, 1, true, "", ""},
      {"graphics only for exactly 1", {"2400", "5", "x", "A", "B", "1 "}, 2400, 5, 1, false, "A", "B"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    DoorCaller caller;
    // Set beforehand so that the 0 expected below shows the reader clearing it, not a default left
    // alone.
    caller.accessLevel = 9;
    readQuickParameters(row.parameters, caller);
    EXPECT_EQ(caller.baudRate, row.speed);
    EXPECT_EQ(caller.timeAllowed, row.minutes);
    EXPECT_EQ(caller.graphicsLevel, row.graphics);
    EXPECT_EQ(caller.localMode, row.local);
    EXPECT_EQ(caller.firstName, row.first);
    EXPECT_EQ(caller.lastName, row.last);
    EXPECT_EQ(caller.accessLevel, 0);
  }
  DoorCaller variable;
  readQuickParameters({"2400"}, variable);
  EXPECT_EQ(variable.comPort, 1);  // a variable port becomes COM1
  DoorCaller fixed;
  fixed.comPort = 3;
  readQuickParameters({"2400"}, fixed);
  EXPECT_EQ(fixed.comPort, 3);
}

// Microsoft Binary Format: three mantissa bytes, lowest first, then an exponent biased by 128. For
// 600 the exponent 0x8A is 138, so the scale is 2 to the 10th. The mantissa's top bit is implied,
// its place being used for the sign, which turns 0x16 into 0x96: 150/256 times 1024 is 600.
TEST(MbfValue, SinglePrecisionNumbers) {
  struct Row {
    std::array<std::uint8_t, 4> bytes;
    double value;
  };
  const Row kRows[] = {
      {{0x00, 0x00, 0x16, 0x8A}, 600.0},
      {{0x00, 0x00, 0x61, 0x8C}, 3600.0},
      {{0x00, 0x00, 0x16, 0x8B}, 1200.0},
      {{0x00, 0x00, 0x00, 0x81}, 1.0},
      {{0x00, 0x00, 0x80, 0x81}, -1.0},   // sign in bit 7 of m2
      {{0x00, 0x00, 0x00, 0x80}, 0.5},
      {{0xFF, 0xFF, 0x7F, 0x00}, 0.0},    // exponent 0 is 0 whatever the rest
      {{0x00, 0x00, 0x40, 0x82}, 3.0},
      {{0x01, 0x00, 0x00, 0x98}, 8388609.0},  // the lowest mantissa bit
  };
  // Exact comparison is right here: a double holds a 24-bit mantissa at these exponents without
  // rounding.
  for (const Row& row : kRows) EXPECT_EQ(mbfValue(row.bytes), row.value) << row.value;
}

TEST(PcBoardMinutes, TheTimeFormula) {
  struct Row {
    // Named after the offsets in the PCBOARD.SYS record where the three four-byte numbers lie.
    double t72, t76, t80;
    int minutes;
  };
  const Row kRows[] = {
      {600, 3600, 1200, 50},      // the example: 3600 - 600 seconds
      {600.9, 3600.9, 1200.9, 50},  // fractions dropped first
      {0, 89, 0, 1},              // 1.48 minutes to the nearest
      {0, 90, 0, 2},              // 1.5: halves away from zero
      {0, 100000, 0, 255},        // at most 255
      {0, 0, 600, 0},             // no time left at all
  };
  // Seconds become minutes by rounding, then the range is held to 0 through 255: 3000 seconds are
  // 50, 89 are 1, 90 are 2, and 100000 would be 1667 but stops at 255.
  for (const Row& row : kRows) EXPECT_EQ(pcBoardMinutes(row.t72, row.t76, row.t80), row.minutes) << row.t76;
}

// A PCBOARD.SYS record: speed character, name, graphics character, times.
std::string pcBoardRecord(char speed, const std::string& name, char padding, char graphics,
                          std::array<std::uint8_t, 12> times) {
  std::string record(128, ' ');
  record[10] = speed;
  std::string field = name;
  // Pads a short name and cuts a long one to exactly 25, so the replace below leaves the record at
  // 128 bytes and the later offsets in place.
  field.resize(25, padding);
  record.replace(14, 25, field);
  record[57] = graphics;
  for (std::size_t i = 0; i < 12; ++i) record[72 + i] = static_cast<char>(times[i]);
  return record;
}

// 600, 3600 and 1200 in the byte form of the MbfValue rows, the same three numbers that give 50 in
// the first row of the time formula.
constexpr std::array<std::uint8_t, 12> kFiftyMinutes{0x00, 0x00, 0x16, 0x8A, 0x00, 0x00, 0x61, 0x8C,
                                                     0x00, 0x00, 0x16, 0x8B};

TEST(ReadDropFile, PcBoardSys) {
  struct Row {
    const char* what;
    char speed;
    // A std::string rather than a char pointer, because one row has NUL bytes inside the name.
    // That row passes the length 14, without which the text would end at MARY.
    std::string name;
    char padding;
    char graphics;
    int baudRate;
    bool local;
    const char* first;
    const char* last;
    // Only '0' gives level 1; another character, even 'Y', gives 3.
    int level;
  };
  const Row kRows[] = {
      {"L is local at 300", 'L', "JOHN SMITH", ' ', '1', 300, true, "JOHN", "SMITH", 3},
      {"1 is 1200", '1', "john smith", ' ', '0', 1200, false, "JOHN", "SMITH", 1},
      {"2 is 2400", '2', "Ann Lee", '\0', '1', 2400, false, "ANN", "LEE", 3},
      {"4 is 4800", '4', "A B", ' ', '1', 4800, false, "A", "B", 3},
      {"9 is 9600", '9', "A B", ' ', '1', 9600, false, "A", "B", 3},
      {"anything else is 300", 'X', "A B", ' ', 'Y', 300, false, "A", "B", 3},
      {"a NUL separates like a blank", '2', std::string("MARY\0ANN\0JONES", 14), '\0', '1', 2400, false, "MARY",
       "ANNJONES", 3},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    writeFile(dir.path() / "PCBOARD.SYS", pcBoardRecord(row.speed, row.name, row.padding, row.graphics, kFiftyMinutes));
    DoorCaller caller;
    caller.accessLevel = 5;
    // Starts out true, so the rows that expect false show that the reader clears the flag and does
    // not merely set it for 'L'.
    caller.localMode = true;
    LocalScript local;
    readDropFile({kBbsPcBoard, {}, dir.path()}, caller, local.teletype);
    EXPECT_EQ(caller.baudRate, row.baudRate);
    EXPECT_EQ(caller.localMode, row.local);
    EXPECT_EQ(caller.firstName, row.first);
    EXPECT_EQ(caller.lastName, row.last);
    EXPECT_EQ(caller.graphicsLevel, row.level);
    EXPECT_EQ(caller.timeAllowed, 50);
    EXPECT_EQ(caller.accessLevel, 0);
    EXPECT_EQ(local.shown, "");
  }
}

TEST(ReadDropFile, TypesFiveAndSixLeaveTheCallerEmpty) {
  for (int type : {kBbsWwiv, kBbsOpus}) {
    TempDir dir;
    // A readable DORINFO.DEF lies ready, so an untouched caller means that these types do not fall
    // back to it.
    writeFile(dir.path() / "DORINFO.DEF", dorinfoText({"a", "b", "c", "COM1", "2400 BAUD", "", "X", "Y"}));
    DoorCaller caller;
    caller.comPort = 2;
    LocalScript local;
    readDropFile({type, {}, dir.path()}, caller, local.teletype);
    DoorCaller expected;
    expected.comPort = 2;
    // Compares the whole caller, so a field set by mistake is caught without being listed here.
    // The port given beforehand must survive.
    EXPECT_EQ(caller, expected);
    EXPECT_EQ(local.shown, "");
  }
}

TEST(ReadDropFile, EveryDropFileIsFoundInAnyLetterCase) {
  struct Row {
    int type;
    const char* written;  // the name the BBS wrote
    std::string bytes;
    const char* firstName;
  };
  std::string messages(256, ' ');
  messages.replace(128, 8, "ANN LEE ");
  const Row kRows[] = {
      {kBbsRbbs16, "dorinfo1.def", dorinfoText({"B", "S", "Y", "COM1", "2400 BAUD", "", "ann", "lee", "T", "1", "9", "60"}),
       "ANN"},
      {kBbsRbbs16, "DorInfo1.Def", dorinfoText({"B", "S", "Y", "COM1", "2400 BAUD", "", "ann", "lee", "T", "1", "9", "60"}),
       "ANN"},
      {kBbsRbbs15, "MESSAGES", messages, "ANN"},
      {kBbsPcBoard, "pcboard.sys", pcBoardRecord('2', "ANN LEE", ' ', '1', kFiftyMinutes), "ANN"},
      {kBbsKelp, "kelpdoor", kelpRecord(0, 2400, 45, "Ann", "Lee", 3), "Ann"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.written);
    TempDir dir;
    writeFile(dir.path() / row.written, row.bytes);
    DoorCaller caller;
    LocalScript local;
    // The parameter 1 makes the DORINFO rows look for DORINFO1.DEF; the other types have fixed
    // names and find their files all the same. The names expected differ in case because the
    // DORINFO and PCBoard readers upper-case them, while Kelpdoor keeps them as stored.
    EXPECT_EQ(readEnding(row.type, {"1"}, caller, local, dir.path()), std::nullopt);
    EXPECT_EQ(caller.firstName, row.firstName);
  }
}

TEST(ReadDropFile, TheExactNameComesFirstAndTheOtherSpellingsInByteOrder) {
  TempDir dir;
  auto dorinfoOf = [](const char* first) {
    return dorinfoText({"B", "S", "Y", "COM1", "2400 BAUD", "", first, "X", "T", "1", "9", "60"});
  };
  // The two spellings are separate files only where the file system tells upper from lower case;
  // elsewhere the second write would replace the first.
  writeFile(dir.path() / "dorinfo1.def", dorinfoOf("lower"));
  writeFile(dir.path() / "Dorinfo1.def", dorinfoOf("capital"));
  DoorCaller either;
  LocalScript local;
  readDropFile({kBbsRbbs16, {"1"}, dir.path()}, either, local.teletype);
  EXPECT_EQ(either.firstName, "CAPITAL");  // "D" sorts before "d"
  writeFile(dir.path() / "DORINFO1.DEF", dorinfoOf("exact"));
  DoorCaller exact;
  readDropFile({kBbsRbbs16, {"1"}, dir.path()}, exact, local.teletype);
  EXPECT_EQ(exact.firstName, "EXACT");
}

}  // namespace
}  // namespace realm
