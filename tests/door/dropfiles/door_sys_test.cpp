#include <gtest/gtest.h>

#include "door/dropfiles/door_sys.hpp"

namespace realm {
namespace {

// The first 31 lines of a DOOR.SYS: the older file ends here, the 52-line
// form goes on.
std::vector<std::string> doorSys(const std::string& port, const std::string& name, const std::string& graphics) {
  return {
      port,             // 1 port
      "9600",           // 2 speed
      "8",              // 3 data bits
      "2",              // 4 node
      "9600",           // 5 locked speed
      "Y",              // 6 screen display
      "Y",              // 7 printer
      "Y",              // 8 page bell
      "Y",              // 9 caller alarm
      name,             // 10 full name
      "Springfield",    // 11 city
      "555-1234",       // 12 home phone
      "555-5678",       // 13 work phone
      "SECRET",         // 14 password
      "100",            // 15 security level
      "12",             // 16 times on
      "01/02/93",       // 17 last date on
      "2700",           // 18 seconds left
      "45",             // 19 minutes left
      graphics,         // 20 graphics
      "23",             // 21 screen length
      "Y",              // 22 expert mode
      "",               // 23 conferences
      "",               // 24 conference exited from
      "12/31/99",       // 25 expiration date
      "15",             // 26 user record
      "Y",              // 27 default protocol
      "0",              // 28 uploads
      "0",              // 29 downloads
      "0",              // 30 download kilobytes today
      "9999",           // 31 download kilobytes allowed
  };
}

// The 52-line form, with `alias` on line 36.
std::vector<std::string> fiftyTwoLines(std::vector<std::string> lines, const std::string& alias = "") {
  for (int n = 32; n <= 52; ++n) lines.push_back(n == 36 ? alias : "line " + std::to_string(n));
  return lines;
}

TEST(DoorSysLines, EveryFieldOfBothForms) {
  for (std::size_t form : {31u, 52u}) {
    SCOPED_TRACE(form);
    std::vector<std::string> lines = doorSys("COM2:", "Mary Ann Jones", "GR");
    if (form == 52) lines = fiftyTwoLines(lines);
    // Checks the helpers before the reader: with a wrong number of lines the later checks would
    // prove nothing about the form being tested.
    ASSERT_EQ(lines.size(), form);
    DoorCaller caller;
    readDoorSysLines(lines, caller);
    EXPECT_FALSE(caller.localMode);
    EXPECT_EQ(caller.comPort, 2);
    EXPECT_EQ(caller.baudRate, 9600);
    EXPECT_EQ(caller.nodeNumber, 2);
    EXPECT_EQ(caller.firstName, "MARY");
    // Only the first blank splits the name, so a middle name stays with the last name and keeps
    // its blank.
    EXPECT_EQ(caller.lastName, "ANN JONES");
    EXPECT_EQ(caller.accessLevel, 100);
    EXPECT_EQ(caller.timeAllowed, 45);
    EXPECT_EQ(caller.graphicsLevel, 3);
    // The file names a port and no descriptor, so the handle has the value for no line.
    EXPECT_EQ(caller.lineHandle, -1);
    EXPECT_FALSE(caller.telnetLine);
  }
}

TEST(DoorSysLines, MendedTheLoginNameNamesTheCallerWhereTheFileHasOne) {
  struct Row {
    const char* what;
    std::vector<std::string> lines;
    std::string first, last;
  };
  const Row kRows[] = {
      {"the alias of line 36", fiftyTwoLines(doorSys("COM1:", "Ann Ruler", "GR"), "annr"), "ANNR", ""},
      {"an alias of two words", fiftyTwoLines(doorSys("COM1:", "Ann Ruler", "GR"), "Dark Knight"), "DARK", "KNIGHT"},
      {"a blank alias: the full name", fiftyTwoLines(doorSys("COM1:", "Ann Ruler", "GR"), "  "), "ANN", "RULER"},
      {"the short form has none: the full name", doorSys("COM1:", "Ann Ruler", "GR"), "ANN", "RULER"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    DoorCaller caller;
    readDoorSysLines(row.lines, caller);
    EXPECT_EQ(caller.firstName, row.first);
    EXPECT_EQ(caller.lastName, row.last);
    EXPECT_EQ(caller.realName, "Ann Ruler");  // kept for --identity=real
  }
}

TEST(DoorSysLines, PortsGraphicsAndNames) {
  struct Row {
    const char* what;
    std::string port, name, graphics;
    bool local;
    // Rows whose port line gives no port from 1 to 4 expect 1, the value set before the read.
    // COM9: is still a remote caller, while COM0: and LOCAL make the caller local.
    int comPort;
    int graphicsLevel;
    std::string first, last;
  };
  const Row kRows[] = {
      {"COM0: is local", "COM0:", "Ann Lee", "GR", true, 1, 3, "ANN", "LEE"},
      {"COM4: is port 4", "COM4:", "Ann Lee", "GR", false, 4, 3, "ANN", "LEE"},
      {"a port beyond COM4 keeps the configured port", "COM9:", "Ann Lee", "GR", false, 1, 3, "ANN", "LEE"},
      {"lower case com1", "com1:", "Ann Lee", "GR", false, 1, 3, "ANN", "LEE"},
      {"a port line that names no port is local", "LOCAL", "Ann Lee", "GR", true, 1, 3, "ANN", "LEE"},
      {"NG is plain", "COM1:", "Ann Lee", "NG", false, 1, 1, "ANN", "LEE"},
      {"7E is plain", "COM1:", "Ann Lee", "7E", false, 1, 1, "ANN", "LEE"},
      {"RIP is ANSI", "COM1:", "Ann Lee", "RIP", false, 1, 3, "ANN", "LEE"},
      {"gr in lower case with a blank", "COM1:", "Ann Lee", "gr ", false, 1, 3, "ANN", "LEE"},
      {"an unknown graphics word is plain", "COM1:", "Ann Lee", "YES", false, 1, 1, "ANN", "LEE"},
      {"one word: no last name", "COM1:", "Cher", "GR", false, 1, 3, "CHER", ""},
      {"blanks around the name dropped", "COM1:", "  ann   lee  ", "GR", false, 1, 3, "ANN", "LEE"},
      {"names cut to 30", "COM1:", std::string(31, 'a') + " " + std::string(31, 'b'), "GR", false, 1, 3,
       std::string(30, 'A'), std::string(30, 'B')},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    DoorCaller caller;
    caller.comPort = 1;  // as configured
    readDoorSysLines(doorSys(row.port, row.name, row.graphics), caller);
    EXPECT_EQ(caller.localMode, row.local);
    EXPECT_EQ(caller.comPort, row.comPort);
    EXPECT_EQ(caller.graphicsLevel, row.graphicsLevel);
    EXPECT_EQ(caller.firstName, row.first);
    EXPECT_EQ(caller.lastName, row.last);
  }
}

TEST(DoorSysLines, MissingLinesReadAsEmpty) {
  struct Row {
    std::size_t kept;
    bool local;
    int baudRate, nodeNumber, accessLevel, timeAllowed, graphicsLevel;
    std::string first;
  };
  const Row kRows[] = {
      {0, true, 0, 0, 0, 0, 1, ""},          // an empty file: local, nothing known
      {2, false, 9600, 0, 0, 0, 1, ""},      // port and speed only
      {10, false, 9600, 2, 0, 0, 1, "ANN"},  // up to the name
      {19, false, 9600, 2, 100, 45, 1, "ANN"},  // everything but the graphics line
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.kept);
    std::vector<std::string> lines = doorSys("COM1:", "Ann Lee", "GR");
    lines.resize(row.kept);
    DoorCaller caller;
    readDoorSysLines(lines, caller);
    // With no lines there is no port name either, which is treated like the port line LOCAL in the
    // test above.
    EXPECT_EQ(caller.localMode, row.local);
    EXPECT_EQ(caller.baudRate, row.baudRate);
    EXPECT_EQ(caller.nodeNumber, row.nodeNumber);
    EXPECT_EQ(caller.accessLevel, row.accessLevel);
    EXPECT_EQ(caller.timeAllowed, row.timeAllowed);
    EXPECT_EQ(caller.graphicsLevel, row.graphicsLevel);
    EXPECT_EQ(caller.firstName, row.first);
  }
}

}  // namespace
}  // namespace realm
