/*
 * Checks how the lines of a DOOR32.SYS, passed as a vector of strings with no file involved, fill
 * a DoorCaller. One test walks through a full sample; two tables then vary the lines, reading each
 * row into a fresh DoorCaller so that nothing carries over from the row before. The position of a
 * string decides its meaning, so the rows keep the eleven-line order of kTelnetCaller and are
 * shortened only at the end. Missing lines and unreadable numbers give fallback values, not an
 * error.
 */
#include <gtest/gtest.h>

#include "door/dropfiles/door32_sys.hpp"

namespace realm {
namespace {

// A DOOR32.SYS as Mystic or Synchronet writes it for a telnet caller.
const std::vector<std::string> kTelnetCaller{
    "2",             // comm type: telnet
    "7",             // the socket's descriptor
    "115200",        // speed
    "Mystic 1.12",   // BBS id
    "42",            // user record
    "john q smith",  // real name
    "Johnny",        // alias
    "30",            // security level
    "45",            // minutes left
    "1",             // ANSI
    "3",             // node
};

TEST(Door32Lines, EveryFieldOfATelnetCaller) {
  DoorCaller caller;
  // Set before the read so that the last check can show that the reader leaves the port as it was.
  caller.comPort = 2;
  readDoor32Lines(kTelnetCaller, caller);
  EXPECT_FALSE(caller.localMode);
  EXPECT_EQ(caller.lineHandle, 7);
  EXPECT_TRUE(caller.telnetLine);
  EXPECT_EQ(caller.baudRate, 32767);  // 115200 does not fit: the largest speed kept
  EXPECT_EQ(caller.firstName, "JOHNNY");  // the login name
  // The alias is one word, so the last name stays empty; the surname in the real name must not
  // fill the gap.
  EXPECT_EQ(caller.lastName, "");
  EXPECT_EQ(caller.realName, "john q smith");
  EXPECT_EQ(caller.accessLevel, 30);
  EXPECT_EQ(caller.timeAllowed, 45);
  // Emulation 1 becomes level 3: the number is mapped, not copied.
  EXPECT_EQ(caller.graphicsLevel, 3);
  EXPECT_EQ(caller.nodeNumber, 3);
  EXPECT_EQ(caller.comPort, 2);  // a DOOR32.SYS names no port
}

TEST(Door32Lines, CommTypesHandlesEmulationsNamesAndMissingLines) {
  struct Row {
    const char* what;
    std::vector<std::string> lines;
    bool local;
    // 0 is a valid descriptor, so -1 is the value that means no line.
    int handle;
    // False only in the row with comm type 1; the local row and the empty file expect true as
    // well.
    bool telnet;
    // 3 for emulations 1 to 4, and 1 for emulation 0, for the unknown 7 and for a missing line.
    int graphics;
    std::string first, last;
    int minutes;
  };
  const Row kRows[] = {
      {"comm type 0 is local; its handle is the line only if it is a socket",
       {"0", "0", "0", "BBS", "1", "Sysop Person", "", "255", "60", "1", "1"}, true, 0, true, 3, "SYSOP", "PERSON", 60},
      {"comm type 1 is a serial descriptor, no telnet",
       {"1", "4", "38400", "BBS", "1", "Ann Lee", "", "10", "20", "0", "2"}, false, 4, false, 1, "ANN", "LEE", 20},
      {"descriptor 0 is a descriptor",
       {"2", "0", "0", "BBS", "1", "Ann Lee", "", "10", "20", "1", "2"}, false, 0, true, 3, "ANN", "LEE", 20},
      {"a handle that is not a number names no line",
       {"2", "sock", "0", "BBS", "1", "Ann Lee", "", "10", "20", "1", "2"}, false, -1, true, 3, "ANN", "LEE", 20},
      {"a negative handle names no line",
       {"2", "-1", "0", "BBS", "1", "Ann Lee", "", "10", "20", "1", "2"}, false, -1, true, 3, "ANN", "LEE", 20},
      {"Avatar is shown as ANSI", {"2", "5", "0", "B", "1", "Ann Lee", "", "1", "9", "2", "1"}, false, 5, true, 3, "ANN", "LEE", 9},
      {"RIP is shown as ANSI", {"2", "5", "0", "B", "1", "Ann Lee", "", "1", "9", "3", "1"}, false, 5, true, 3, "ANN", "LEE", 9},
      {"maximum graphics is shown as ANSI", {"2", "5", "0", "B", "1", "Ann Lee", "", "1", "9", "4", "1"}, false, 5, true, 3, "ANN", "LEE", 9},
      {"an unknown emulation is plain text", {"2", "5", "0", "B", "1", "Ann Lee", "", "1", "9", "7", "1"}, false, 5, true, 1, "ANN", "LEE", 9},
      {"no real name: the login name", {"2", "5", "0", "B", "1", "  ", "Dark Knight", "1", "9", "1", "1"}, false, 5, true, 3, "DARK", "KNIGHT", 9},
      {"both: the login name", {"2", "5", "0", "B", "1", "Ann Ruler", "annr", "1", "9", "1", "1"}, false, 5, true, 3, "ANNR", "", 9},
      {"a blank login name: the real name", {"2", "5", "0", "B", "1", "Ann Ruler", " ", "1", "9", "1", "1"}, false, 5, true, 3, "ANN", "RULER", 9},
      {"one word: no last name", {"2", "5", "0", "B", "1", "Cher", "", "1", "9", "1", "1"}, false, 5, true, 3, "CHER", "", 9},
      {"names cut to 30",
       {"2", "5", "0", "B", "1", std::string(40, 'a') + " " + std::string(40, 'b'), "", "1", "9", "1", "1"}, false, 5, true,
       3, std::string(30, 'A'), std::string(30, 'B'), 9},
      {"blanks around numbers are skipped", {" 2 ", " 6 ", "", "", "", "Ann Lee", "", " 5 ", " 33 ", " 1 ", " 4 "}, false, 6, true, 3, "ANN", "LEE", 33},
      {"an empty file is a local caller with nothing", {}, true, -1, true, 1, "", "", 0},
      {"a file cut after the handle", {"2", "9"}, false, 9, true, 1, "", "", 0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    DoorCaller caller;
    readDoor32Lines(row.lines, caller);
    EXPECT_EQ(caller.localMode, row.local);
    EXPECT_EQ(caller.lineHandle, row.handle);
    EXPECT_EQ(caller.telnetLine, row.telnet);
    EXPECT_EQ(caller.graphicsLevel, row.graphics);
    EXPECT_EQ(caller.firstName, row.first);
    EXPECT_EQ(caller.lastName, row.last);
    EXPECT_EQ(caller.timeAllowed, row.minutes);
    // Derived from the row instead of stored in it: the flag is expected when the comm type is 0
    // or missing. The row cut after the handle has type 2, so there it must be false although most
    // of the file is gone.
    EXPECT_EQ(caller.lineOnlyIfSocket, row.lines.empty() || row.lines[0] == "0");
  }
}

TEST(Door32Lines, SpeedsSecurityAndNode) {
  struct Row {
    const char* speed;
    int baudRate;
    // Security levels are kept up to 65535 and nodes up to 255; one more than that reads as 0,
    // while a speed that is too large is held at 32767.
    const char* security;
    int accessLevel;
    const char* node;
    int nodeNumber;
  };
  const Row kRows[] = {
      {"2400", 2400, "255", 255, "1", 1},           // plain values
      {"32767", 32767, "65535", 65535, "255", 255},  // the largest of each field
      {"38400", 32767, "65536", 0, "256", 0},        // a speed beyond the field is kept as its largest; the others read 0
      {"fast", 0, "high", 0, "x", 0},                // not numbers: 0
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.speed);
    DoorCaller caller;
    readDoor32Lines({"2", "5", row.speed, "B", "1", "A B", "", row.security, "10", "1", row.node}, caller);
    EXPECT_EQ(caller.baudRate, row.baudRate);
    EXPECT_EQ(caller.accessLevel, row.accessLevel);
    EXPECT_EQ(caller.nodeNumber, row.nodeNumber);
  }
}

}  // namespace
}  // namespace realm
