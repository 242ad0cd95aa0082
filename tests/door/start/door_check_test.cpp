#include "door/start/door_check.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "door/check_report_lines.hpp"
#include "support/directory_snapshot.hpp"
#include "support/fakes.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

void writeLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
}

std::vector<std::string> configOfType(const std::string& type) {
  return {"S", "Y", "BBS", type, "1", "YES", "7", "0", "0", "7", "YES", "YES", "YES", "1024", "1024", "0", "7", "15", "YES"};
}

// A DOOR32.SYS for a telnet caller on descriptor 9, with `minutes` left.
std::vector<std::string> door32(const std::string& minutes) {
  return {"2", "9", "57600", "Mystic", "3", "Ann Lee", "annie", "20", minutes, "1", "4"};
}

struct DropFile {
  std::string name;
  std::vector<std::string> lines;
  std::string bytes{};  // written as they are after the lines
};

// A descriptor closed when the test ends.
struct OwnedDescriptor {
  int fd;
  ~OwnedDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

TEST(DoorCheck, ReportsWhatAVisitWouldReadAndEndsWithTheVisitsCode) {
  struct Row {
    const char* what;
    std::vector<std::string> config;  // empty: no Config.dor
    std::vector<DropFile> files;
    // --dropfile paths relative to the game directory, {dir} in the report;
    // {null}: a descriptor open on /dev/null. Without a --line= the line is
    // a connected socket, whatever this test's own standard input is.
    std::vector<std::string> arguments;
    int exitCode;
    std::vector<std::string> lines;  // each shown whole, in this order
  };
  const Row kRows[] = {
      {"a DOOR32.SYS named on the command line, no Config.dor",
       {},
       {{"door32.sys", door32("60")}},
       {"--dropfile=door32.sys"},
       0,
       {"Config.dor:     not there; a visit writes it with the defaults, BBS type 1 (Kelpbbs 2.0)",
        "Drop file:      {dir}/door32.sys, read as BBS type 8 (Door32.sys), the type its name says",
        "Caller:         \"ANNIE\", from line 7, the login name; rules as \"Annie  #1\"",
        "Real name:      \"Ann Lee\", from line 6", "Minutes left:   60", "Graphics:       ANSI", "Node:           4",
        "Result:         everything was read; a visit would start"}},
      {"seconds where minutes belong",
       configOfType("8"),
       {{"DOOR32.SYS", door32("3600")}},
       {"--identity=real"},
       0,
       {"Config.dor:     BBS type 8 (Door32.sys)",
        "Drop file:      DOOR32.SYS in the game directory, read as BBS type 8 (Door32.sys) from Config.dor",
        "Caller:         \"ANN LEE\", from line 6, the real name (--identity=real); rules as \"Ann Lee #1\"",
        "Minutes left:   3600, more than a day: a BBS that writes seconds there (WWIV does, on line 9 of DOOR32.SYS) "
        "gives 60 times the minutes, and the visit takes the figure as minutes"}},
      {"a DORINFO file of the node the parameter names",
       configOfType("7"),
       {{"dorinfo2.def", {"BBS", "S", "Y", "COM1", "9600 BAUD", "", "Bo", "Dee", "Town", "0", "5", "25"}}},
       {"2"},
       0,
       {"Drop file:      dorinfo2.def in the game directory, read as BBS type 7 (Rbbs-pc 16.1+) from Config.dor",
        "Caller:         \"BO DEE\", from lines 7 and 8; rules as \"Bo Dee #1\"", "Real name:      none in this drop file",
        "Minutes left:   25", "Graphics:       plain text, no ANSI", "Node:           2"}},
      {"a DORINFO file of graphics 1 with --ansi",
       configOfType("7"),
       {{"dorinfo1.def", {"BBS", "S", "Y", "COM1", "9600 BAUD", "", "Bo", "Dee", "Town", "1", "5", "25"}}},
       {"--ansi", "1"},
       0,
       {"Graphics:       ANSI (--ansi)", "Node:           1"}},
      {"a node-named DOOR32.SYS read as the default type",
       configOfType("1"),
       {{"door32_node1.sys", door32("60")}},
       {"--dropfile=door32_node1.sys"},
       100,
       {"Drop file:      {dir}/door32_node1.sys, read as BBS type 1 (Kelpbbs 2.0) from Config.dor (its name is none the "
        "door knows)",
        "{dir}/door32_node1.sys is too short for the 69-byte KELPDOOR record that Config.dor's BBS type 1 (Kelpbbs 2.0) "
        "reads: set the file's type with realmholds /C (8 DOOR32.SYS, 9 DOOR.SYS), or name the file DOOR32.SYS or "
        "DOOR.SYS for --dropfile.",
        "Runtime error 100 at door32_node1.sys record 0.",
        "Result:         a visit would stop here with exit code 100"}},
      {"a missing drop file",
       configOfType("9"),
       {},
       {},
       1,
       {"Drop file:      DOOR.SYS of BBS type 9 (Door.sys), not in the game directory",
        "Drop file says: Can't open DOOR.SYS",
        "Result:         a visit would end here with exit code 0: no DOOR.SYS in the game directory: have the BBS "
        "write it there, or give its path with --dropfile="}},
      {"a drop file path that is not there",
       configOfType("9"),
       {},
       {"--dropfile=gone/DOOR.SYS"},
       1,
       {"Result:         a visit would end here with exit code 0: {dir}/gone/DOOR.SYS is not there: check the path "
        "the BBS gives the door and that the BBS writes the file there"}},
      {"a directory named as the drop file",
       configOfType("9"),
       {},
       {"--dropfile=."},
       1,
       {"Result:         a visit would end here with exit code 0: {dir}/. is a directory, not a drop file: name the "
        "file in it"}},
      {"a Config.dor line that is no number",
       {"S", "Y", "BBS", "8", "1", "YES", "seven"},
       {},
       {},
       106,
       {"Runtime error 106 at Config.dor line 7.", "Result:         a visit would stop here with exit code 106"}},
      {"WWIV reads nothing, not even the file named",
       configOfType("5"),
       {{"node1.sys", door32("60")}},
       {"--dropfile=node1.sys"},
       1,
       {"Drop file:      none: BBS type 5 (WWIV) reads no drop file, so the caller has no name and no minutes; the "
        "file --dropfile names is not read (its name is none the door knows: set the type with realmholds /C, or "
        "name the file DOOR32.SYS or DOOR.SYS)",
        "Minutes left:   0: none, so the visit ends at its first wait for a key",
        "Result:         everything was read, but a visit could not be played: no caller name and no minutes left"}},
      {"an empty DOOR32.SYS",
       configOfType("8"),
       {{"DOOR32.SYS", {}}},
       {},
       1,
       {"Minutes left:   0: none, so the visit ends at its first wait for a key",
        "Result:         everything was read, but a visit could not be played: no caller name and no minutes left"}},
      {"an all-zero PCBOARD.SYS",
       configOfType("4"),
       {{"PCBOARD.SYS", {}, std::string(128, '\0')}},
       {},
       1,
       {"Result:         everything was read, but a visit could not be played: no caller name and no minutes left"}},
      {"/dev/null as the line",
       configOfType("8"),
       {{"DOOR32.SYS", door32("60")}},
       {"--line=fd:{null}"},
       1,
       {"Minutes left:   60",
        "Result:         everything was read, but a visit could not be played: no caller on the line (descriptor "
        "{null} is /dev/null)"}},
      {"the /dev/null device as the line",
       configOfType("8"),
       {{"DOOR32.SYS", door32("60")}},
       {"--line=/dev/null"},
       1,
       {"Result:         everything was read, but a visit could not be played: no caller on the line (the device "
        "/dev/null is /dev/null)"}},
      {"a line that is not open",
       configOfType("8"),
       {{"DOOR32.SYS", door32("60")}},
       {"--line=fd:999"},
       1,
       {"Result:         everything was read, but a visit could not be played: no caller on the line (descriptor "
        "999 is not open)"}},
      {"local play", configOfType("8"), {}, {"/L"}, 0, {"First parameter: /L: a local visit at this terminal, no drop file"}},
  };
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  const OwnedDescriptor doorEnd{pair[0]}, callerEnd{pair[1]};
  const OwnedDescriptor null{::open("/dev/null", O_RDWR | O_CLOEXEC)};
  ASSERT_GE(null.fd, 0);
  auto withPlaces = [&](std::string text, const std::filesystem::path& dir) {
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir.string());
    for (std::size_t at; (at = text.find("{null}")) != std::string::npos;) text.replace(at, 6, std::to_string(null.fd));
    return text;
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    testing::TempDir dir;
    if (!row.config.empty()) writeLines(dir.path() / "Config.dor", row.config);
    for (const DropFile& file : row.files) {
      writeLines(dir.path() / file.name, file.lines);
      std::ofstream(dir.path() / file.name, std::ios::binary | std::ios::app) << file.bytes;
    }
    const testing::DirectorySnapshot before = testing::snapshotDirectory(dir.path());
    std::vector<std::string> arguments;
    for (const std::string& argument : row.arguments) arguments.push_back(withPlaces(argument, dir.path()));
    if (std::ranges::none_of(arguments, [](const std::string& a) { return a.starts_with("--line="); }))
      arguments.insert(arguments.begin(), "--line=fd:" + std::to_string(doorEnd.fd));
    CommandLine commandLine = parseCommandLine(arguments);
    anchorDoorPaths(commandLine.options, dir.path());
    testing::FakeClock clock;
    std::ostringstream out;
    const int code = runDoorCheck({commandLine, clock, "/games/realm", dir.path()}, out);
    EXPECT_EQ(code, row.exitCode) << out.str();
    const std::string report = testing::joinedCheckReport(out.str());
    std::size_t from = 0;
    for (std::string line : row.lines) {
      line = withPlaces(line, dir.path());
      const std::size_t at = report.find("\n" + line + "\n", from);
      ASSERT_NE(at, std::string::npos) << line << "\nnot after offset " << from << " in\n" << out.str();
      from = at + line.size();
    }
    // Nothing is made: not even the Config.dor a visit writes.
    testing::expectSameDirectory(testing::snapshotDirectory(dir.path()), before);
  }
}

// A drop file this account may not read is told from a missing one.
TEST(DoorCheck, ADropFileThisAccountMayNotReadIsToldFromAMissingOne) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads a file of any mode";
  testing::TempDir dir;
  writeLines(dir.path() / "Config.dor", configOfType("9"));
  writeLines(dir.path() / "DOOR.SYS", {"COM1:"});
  std::filesystem::permissions(dir.path() / "DOOR.SYS", std::filesystem::perms::none);
  CommandLine commandLine = parseCommandLine({"--dropfile=DOOR.SYS"});
  anchorDoorPaths(commandLine.options, dir.path());
  testing::FakeClock clock;
  std::ostringstream out;
  EXPECT_EQ(runDoorCheck({commandLine, clock, "/games/realm", dir.path()}, out), 1);
  EXPECT_NE(testing::joinedCheckReport(out.str()).find("\nResult:         a visit would end here with exit code 0: " + (dir.path() / "DOOR.SYS").string() +
                               " is there, but this account may not read it (permission denied): run the check as "
                               "the account the BBS runs doors as, or let that account read the file\n"),
            std::string::npos)
      << out.str();
}

}  // namespace
}  // namespace realm
