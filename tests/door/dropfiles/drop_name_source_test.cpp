// Which line of a drop file names the caller, as the sysop is told it.
#include <gtest/gtest.h>

#include <fstream>

#include "door/config/door_config.hpp"
#include "door/dropfiles/drop_file_path.hpp"
#include "door/dropfiles/drop_files.hpp"
#include "door/dropfiles/drop_line_values.hpp"
#include "door/local_script.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

std::vector<std::string> door32(const char* realName, const char* login) {
  return {"2", "9", "57600", "Mystic", "3", realName, login, "20", "33", "1", "4"};
}

// A 52-line DOOR.SYS with this full name (line 10) and alias (line 36).
std::vector<std::string> doorSys(const char* fullName, const char* alias) {
  std::vector<std::string> lines(52);
  lines[0] = "COM1:";
  lines[9] = fullName;
  lines[35] = alias;
  return lines;
}

TEST(DropFileNameSource, TheSysopIsToldWhichLineNamedTheCaller) {
  struct Row {
    const char* file;
    std::vector<std::string> lines;
    bool identityReal;
    const char* first;
    const char* last;
    const char* nameSource;
    const char* realNameSource;
  };
  const Row kRows[] = {
      // DOOR32.SYS: the login name of line 7.
      {"door32.sys", door32("Ann Lee", "annie"), false, "ANNIE", "", "line 7, the login name", "line 6"},
      // A blank login line: the real name of line 6, and why.
      {"door32.sys", door32("Ann Lee", "  "), false, "ANN", "LEE",
       "line 6, the real name (line 7, the login name, is empty)", "line 6"},
      // --identity=real: line 6 whatever line 7 holds.
      {"door32.sys", door32("Ann Lee", "annie"), true, "ANN", "LEE", "line 6, the real name (--identity=real)",
       "line 6"},
      // DOOR.SYS: the alias of line 36, else the full name of line 10.
      {"door.sys", doorSys("Cy Young", "cyclone"), false, "CYCLONE", "", "line 36, the login name", "line 10"},
      {"door.sys", doorSys("Cy Young", ""), false, "CY", "YOUNG",
       "line 10, the real name (line 36, the login name, is empty)", "line 10"},
      // A 31-line DOOR.SYS has no line 36.
      {"door.sys", {"COM1:", "", "", "", "", "", "", "", "", "Cy Young"}, false, "CY", "YOUNG",
       "line 10, the real name (the file has no line 36)", "line 10"},
      // DORINFO: one name, in two lines; no real name beside it.
      {"dorinfo1.def", {"BBS", "S", "Y", "COM1", "9600 BAUD", "", "Bo", "Dee", "Town", "0", "5", "25"}, false, "BO",
       "DEE", "lines 7 and 8", ""},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.nameSource);
    testing::TempDir dir;
    {
      std::ofstream out(dir.path() / row.file, std::ios::binary);
      for (const std::string& line : row.lines) out << line << "\r\n";
    }
    testing::LocalScript local;
    DoorCaller caller;
    readDropFile({kBbsKelp, {}, {}, dir.path() / row.file}, caller, local.teletype);
    if (row.identityReal) drop_line::useRealName(caller);
    EXPECT_EQ(caller.firstName, row.first);
    EXPECT_EQ(caller.lastName, row.last);
    EXPECT_EQ(caller.nameSource, row.nameSource);
    EXPECT_EQ(caller.realNameSource, row.realNameSource);
  }
}

}  // namespace
}  // namespace realm
