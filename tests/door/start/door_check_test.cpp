/*
 * Runs the door's set-up check against throwaway game directories and compares its printed report
 * and exit code with what a real visit would meet. A test writes Config.dor and drop files, parses
 * the arguments, anchors relative paths to the directory, calls runDoorCheck and searches the
 * report, usually after joinedCheckReport has undone the line wrapping. That order matters: the
 * files must exist before the check, and the paths must be anchored before it reads them. Other
 * tests cover the wrapping itself, the advice for a missing drop file and the messages about file
 * ownership.
 */
#include "door/start/door_check.hpp"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "door/check_report_lines.hpp"
#include "door/start/door_check_report.hpp"
#include "support/directory_snapshot.hpp"
#include "support/fakes.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

// Binary mode keeps the CR LF pairs exactly as written. An existing file is replaced, an empty
// list leaves an empty file, and the parent directory must already exist because a stream does not
// create one.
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

// Text formats fill lines, which get CR LF endings; fixed binary records leave lines empty and use
// bytes, so that no line ending shifts their offsets.
struct DropFile {
  std::string name;
  std::vector<std::string> lines;
  std::string bytes{};  // written as they are after the lines
};

// A descriptor closed when the test ends.
struct OwnedDescriptor {
  int fd;
  // A negative number, as a failed open gives, is skipped. Each descriptor needs a single holder,
  // because the destructor of each holder closes it.
  ~OwnedDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

TEST(DoorCheck, ReportsWhatAVisitWouldReadAndEndsWithTheVisitsCode) {
  // A row is one game directory and one run. The expected lines may leave out report lines in
  // between, but those given must appear in the order listed.
  struct Row {
    const char* what;
    std::vector<std::string> config;  // empty: no Config.dor
    std::vector<DropFile> files;
    // --dropfile paths relative to the game directory, {dir} in the report;
    // {null}: a descriptor open on /dev/null. Without a --line= the line is
    // a connected socket, whatever this test's own standard input is.
    std::vector<std::string> arguments;
    // The code of the check itself, which can differ from the one the visit would end with: a
    // missing drop file makes the check return 1 while its Result line says the visit would end
    // with 0. For runtime errors, such as 100 and 106, the two agree.
    int exitCode;
    std::vector<std::string> lines;  // each shown whole, in this order
  };
  // The figures are picked to cross limits. 3600 minutes is more than the 1440 of a day, so the
  // report suspects seconds. The door32_node1.sys text comes to 54 bytes with its line endings,
  // short of the 69-byte record that type 1 reads, which gives error 100. The rows of 256 blanks
  // and 128 zero bytes are long enough to be read but hold no caller name, so everything is read
  // and the visit still could not be played.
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
       {"Caller:         none, from line 6, the real name (the file has no line 7); a visit has no name to rule under",
        "Minutes left:   0: none, so the visit ends at its first wait for a key",
        "Result:         everything was read, but a visit could not be played: no caller name and no minutes left"}},
      {"an RBBS-PC messages file of blanks: its echo of the name field says nothing",
       configOfType("2"),
       {{"messages", {}, std::string(256, ' ')}},
       {},
       1,
       {"Drop file says: Loading rbbs information from rbbs-pc file \"MESSAGES\"",
        "Caller:         none, from bytes 128 to 158; a visit has no name to rule under",
        "Real name:      none in this drop file",
        "Result:         everything was read, but a visit could not be played: no caller name"}},
      {"WWIV: no name to tell",
       configOfType("5"),
       {},
       {},
       1,
       {"Caller:         none in this drop file"}},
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
  // One connected pair serves all rows. The door's end is the default line, and the other end is
  // held open to the end of the test so that the line keeps its peer and does not look hung up.
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  const OwnedDescriptor doorEnd{pair[0]}, callerEnd{pair[1]};
  // Opened once for the whole table; its number replaces {null} both in the arguments and in the
  // expected text.
  const OwnedDescriptor null{::open("/dev/null", O_RDWR | O_CLOEXEC)};
  ASSERT_GE(null.fd, 0);
  // Each loop searches again from the start after a replacement, until no mark is left. The 5 and
  // 6 are the lengths of {dir} and {null} and must change along with the marks.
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
      // Opened for appending, so the raw bytes land behind the lines just written instead of
      // replacing them.
      std::ofstream(dir.path() / file.name, std::ios::binary | std::ios::app) << file.bytes;
    }
    // Taken once the input files are complete and before the check runs, so a difference found
    // afterwards can be laid to the check.
    const testing::DirectorySnapshot before = testing::snapshotDirectory(dir.path());
    std::vector<std::string> arguments;
    for (const std::string& argument : row.arguments) arguments.push_back(withPlaces(argument, dir.path()));
    // The default line goes in at the front because a word after the first parameter is never read
    // as an option. With the arguments {2}, a --line= added at the end would become a second
    // parameter and leave the line unset.
    if (std::ranges::none_of(arguments, [](const std::string& a) { return a.starts_with("--line="); }))
      arguments.insert(arguments.begin(), "--line=fd:" + std::to_string(doorEnd.fd));
    CommandLine commandLine = parseCommandLine(arguments);
    // Turns a relative --dropfile into a path under the temporary directory, which is why the
    // report shows {dir}/door32.sys for door32.sys. Without it the path would depend on where the
    // test was started.
    anchorDoorPaths(commandLine.options, dir.path());
    testing::FakeClock clock;
    std::ostringstream out;
    // The last two fields are the game directory as shown and the one really used. Keeping them
    // apart lets the report carry a fixed name while the files lie in a temporary directory.
    const int code = runDoorCheck({commandLine, clock, "/games/realm", dir.path()}, out);
    EXPECT_EQ(code, row.exitCode) << out.str();
    // Long lines are wrapped in the raw report; joining them lets the rows hold each one whole,
    // wherever it happened to break.
    const std::string report = testing::joinedCheckReport(out.str());
    std::size_t from = 0;
    for (std::string line : row.lines) {
      line = withPlaces(line, dir.path());
      // The newlines on both sides make this a match of a full line, so a line with extra text at
      // its end does not pass. The very first line of the report has no newline in front of it and
      // cannot be matched this way.
      const std::size_t at = report.find("\n" + line + "\n", from);
      // A fatal assertion leaves the whole test, so the rows after a missing line are not run.
      ASSERT_NE(at, std::string::npos) << line << "\nnot after offset " << from << " in\n" << out.str();
      // The match begins at the newline before the line, so this lands on the line's last
      // character. With at 10 and a line of 4, the text fills 11 to 14, its closing newline is at
      // 15 and the next search starts at 14. That newline can then also open the following line,
      // so neighbouring lines are both found.
      from = at + line.size();
    }
    // No line ends in blanks: not an empty text's label, nor a note of blanks.
    EXPECT_EQ(out.str().find(" \n"), std::string::npos) << out.str();
    // Nothing is made: not even the Config.dor a visit writes.
    testing::expectSameDirectory(testing::snapshotDirectory(dir.path()), before);
  }
}

// A drop file this account may not read is told from a missing one.
TEST(DoorCheck, ADropFileThisAccountMayNotReadIsToldFromAMissingOne) {
  // Permission bits do not hold root back from reading, so the refusal this test needs would not
  // happen.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads a file of any mode";
  testing::TempDir dir;
  writeLines(dir.path() / "Config.dor", configOfType("9"));
  writeLines(dir.path() / "DOOR.SYS", {"COM1:"});
  // The file exists with no permission for anyone, which has to give another message than a
  // missing file. Removing it later depends on the rights of the directory, so the clean-up still
  // works.
  std::filesystem::permissions(dir.path() / "DOOR.SYS", std::filesystem::perms::none);
  CommandLine commandLine = parseCommandLine({"--dropfile=DOOR.SYS"});
  anchorDoorPaths(commandLine.options, dir.path());
  testing::FakeClock clock;
  std::ostringstream out;
  // The check returns 1 although the Result line gives the visit's code as 0, just as for a file
  // that is missing.
  EXPECT_EQ(runDoorCheck({commandLine, clock, "/games/realm", dir.path()}, out), 1);
  EXPECT_NE(testing::joinedCheckReport(out.str()).find("\nResult:         a visit would end here with exit code 0: " + (dir.path() / "DOOR.SYS").string() +
                               " is there, but this account may not read it (permission denied): run the check as "
                               "the account the BBS runs doors as, or let that account read the file\n"),
            std::string::npos)
      << out.str();
}


// The check as the tests run it: in `dir`, shown as the game directory
// "/games/realm" unless `shown` says otherwise.
struct CheckRun {
  // Holds the report as printed, with its wrapping, so that a test can look at the breaks or join
  // the lines first.
  int code;
  std::string out;
};
// Parses, anchors and runs in the same order as the table test above, but adds no default line: a
// caller that needs a particular one passes --line= itself. An account or probe left out keeps the
// value DoorCheck starts with.
CheckRun runCheck(const std::filesystem::path& dir, std::vector<std::string> arguments,
                  std::optional<std::filesystem::path> shown = std::nullopt,
                  std::optional<unsigned> account = std::nullopt, std::optional<DescriptorProbe> probe = std::nullopt) {
  CommandLine commandLine = parseCommandLine(arguments);
  anchorDoorPaths(commandLine.options, dir);
  testing::FakeClock clock;
  std::ostringstream out;
  DoorCheck check{commandLine, clock, shown.value_or("/games/realm"), dir};
  if (account) check.account = *account;
  if (probe) check.probe = *probe;
  const int code = runDoorCheck(check, out);
  return {code, out.str()};
}

std::string withDir(std::string text, const std::filesystem::path& dir) {
  for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir.string());
  return text;
}

// Counts the bytes that do not continue a UTF-8 character, that is, those whose top two bits are
// not 10. An arrow, U+2190, takes three bytes and counts as one column, where size() would give
// three.
std::size_t columnsOf(std::string_view line) {
  return static_cast<std::size_t>(std::ranges::count_if(line, [](char c) { return (c & 0xC0) != 0x80; }));
}

// Calls wrappedLines directly with small widths, so the break rules can be followed by hand.
TEST(CheckReportLines, BreakBetweenWordsWithTheRestUnderTheText) {
  struct Row {
    const char* what;
    const char* head;
    std::string text;
    // How many blanks start each continuation line; width, by contrast, is the full length of a
    // line with its head or indent included.
    std::size_t indent;
    std::size_t width;
    std::vector<std::string> lines;
  };
  // In a width of 16, "Head: one two" takes 13 columns and " three" would make 19, so the break
  // falls there; the rest, 6 blanks and 10 letters, fills the 16 exactly. A blank that falls just
  // past the edge still serves as the break. The path with no blank in reach is cut into pieces of
  // 7, which is the width of 10 less the indent of 3.
  const Row kRows[] = {
      {"a text that fits", "Node: ", "1", 6, 20, {"Node: 1"}},
      {"exactly as wide as the line", "ab ", "cdefghij", 3, 11, {"ab cdefghij"}},
      {"broken at the last blank that fits", "Head: ", "one two three four", 6, 16,
       {"Head: one two", "      three four"}},
      {"a blank just past the line", "H: ", "abcd efgh", 3, 7, {"H: abcd", "   efgh"}},
      {"a run of blanks is the break, left off both lines", "H: ", "ab  #1 cd", 3, 6, {"H: ab", "   #1", "   cd"}},
      {"a word longer than a line is cut where the line ends", "H: ", "/a/very/long/path end", 3, 10,
       {"H: /a/very", "   /long/p", "   ath end"}},
      {"a UTF-8 character is one column and never cut", "", "\u2190\u2190\u2190\u2190 \u2022", 2, 4,
       {"\u2190\u2190\u2190\u2190", "  \u2022"}},
      {"an empty text leaves the head", "Real name: ", "", 11, 79, {"Real name: "}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(wrappedLines(row.head, row.text, row.indent, row.width), row.lines);
  }
}

// Uses reports chosen for their length and checks two things on each: that no printed line is too
// wide, and that the long sentence is whole again once joined.
TEST(DoorCheck, EveryLineOfTheWidestReportsFitsEightyColumns) {
  struct Row {
    const char* what;
    std::vector<std::string> config;
    std::vector<DropFile> files;
    std::vector<std::string> arguments;  // {dir}: the game directory
    // Drives the probe's three answers together, so the situation is the same whatever standard
    // input the test itself was started with.
    bool bbsRelays;                      // a terminal on standard input, and the drop file's socket the BBS's
    std::string line;                    // a line of the report, joined again
  };
  // {sock} stands for a real descriptor number, known only when the test runs. Some rows give the
  // tail of a line instead of all of it, leaving out what comes before.
  const Row kRows[] = {
      {"the BBS's own socket beside the terminal it relays", configOfType("8"),
       {{"DOOR32.SYS", {"0", "{sock}", "57600", "Mystic", "3", "Ann Lee", "annie", "20", "60", "1", "4"}}}, {}, true,
       ", a TCP socket, but comm type 0 beside a terminal on standard input says the BBS keeps the connection and "
       "relays that terminal to the caller, so a visit plays on the terminal and closes the socket, never reading "
       "it (--line=fd:{sock} would take it)"},
      {"a handle the run was not given", configOfType("8"), {{"DOOR32.SYS", door32("60")}}, {}, false,
       "; line 2 of the drop file names descriptor 9, which is no socket or terminal this run was given, so a visit "
       "says so on the local screen and uses standard input and output (run from a shell, the BBS's descriptors "
       "are not there)"},
      {"a named file of a type that reads none", configOfType("5"), {{"node1.sys", door32("60")}},
       {"--dropfile=node1.sys"}, false,
       "Drop file:      none: BBS type 5 (WWIV) reads no drop file, so the caller has no name and no minutes; the "
       "file --dropfile names is not read (its name is none the door knows: set the type with realmholds /C, or "
       "name the file DOOR32.SYS or DOOR.SYS)"},
      {"seconds for minutes", configOfType("8"), {{"DOOR32.SYS", door32("3600")}}, {}, false,
       "Minutes left:   3600, more than a day: a BBS that writes seconds there (WWIV does, on line 9 of DOOR32.SYS) "
       "gives 60 times the minutes, and the visit takes the figure as minutes"},
      {"a record too short, with its advice", configOfType("1"),
       {{"door32_node1_with_a_long_name_for_its_node.sys", door32("60")}},
       {"--dropfile=door32_node1_with_a_long_name_for_its_node.sys"}, false,
       "{dir}/door32_node1_with_a_long_name_for_its_node.sys is too short for the 69-byte KELPDOOR record that "
       "Config.dor's BBS type 1 (Kelpbbs 2.0) reads: set the file's type with realmholds /C (8 DOOR32.SYS, 9 "
       "DOOR.SYS), or name the file DOOR32.SYS or DOOR.SYS for --dropfile."},
  };
  // The socket has to exist for its number to be a valid descriptor, but it is a local pair; the
  // report calls it a TCP socket because the probe below says so.
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  const OwnedDescriptor doorEnd{pair[0]}, callerEnd{pair[1]};
  const std::string sock = std::to_string(doorEnd.fd);
  auto withSock = [&](std::string text) {
    for (std::size_t at; (at = text.find("{sock}")) != std::string::npos;) text.replace(at, 6, sock);
    return text;
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    testing::TempDir dir;
    writeLines(dir.path() / "Config.dor", row.config);
    for (const DropFile& file : row.files) {
      std::vector<std::string> lines;
      for (const std::string& line : file.lines) lines.push_back(withSock(line));
      writeLines(dir.path() / file.name, lines);
    }
    // The check asks these functions about descriptors, so replacing them settles the answers.
    // They hold references to row and doorEnd, and are used within the same turn of the loop.
    DescriptorProbe probe;
    probe.isInheritedLine = [&](int fd) { return row.bbsRelays && fd == doorEnd.fd; };
    probe.isTcpSocket = [&](int fd) { return row.bbsRelays && fd == doorEnd.fd; };
    probe.standardInputIsTerminal = [&] { return row.bbsRelays; };
    const CheckRun run = runCheck(dir.path(), row.arguments, std::nullopt, std::nullopt, probe);
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      // Measured in columns and not in bytes, since a character of several bytes would otherwise
      // count as too wide.
      EXPECT_LE(columnsOf(line), kCheckReportWidth) << line;
      // A line goes on under the text: a label's, or two blanks in.
      if (line.starts_with(' ')) {
        // Sixteen blanks is the width of a label with its padding, as in "Minutes left:   ". A
        // line without a label goes on after exactly two blanks, so an indent of, say, five fails.
        EXPECT_TRUE(line.starts_with(std::string(16, ' ')) || line.find_first_not_of(' ') == 2) << line;
      }
    }
    EXPECT_NE(testing::joinedCheckReport(run.out).find(withDir(withSock(row.line), dir.path())), std::string::npos)
        << run.out;
  }
}

// Looks at the raw report, because joining would hide the very breaks being tested.
TEST(DoorCheck, ALabelledLineGoesOnUnderItsText) {
  testing::TempDir dir;
  writeLines(dir.path() / "Config.dor", configOfType("8"));
  writeLines(dir.path() / "DOOR32.SYS", door32("3600"));
  const CheckRun run = runCheck(dir.path(), {"--line=fd:0"});
  // The first line ends after (WWIV at 76 columns; " does," would bring it to 82, so the word
  // moves down and starts under the 3 of 3600.
  EXPECT_NE(run.out.find("\nMinutes left:   3600, more than a day: a BBS that writes seconds there (WWIV\n"
                         "                does, on line 9 of DOOR32.SYS) gives 60 times the minutes, and\n"
                         "                the visit takes the figure as minutes\n"),
            std::string::npos)
      << run.out;
  // The opening line has to be the first thing printed, ahead of anything read from the game
  // directory.
  EXPECT_TRUE(run.out.starts_with("Realmholds set-up check: nothing is sent, no lock is taken, no file is changed.\n"))
      << run.out;
}

// The drop file asked for is missing while a related one lies beside it. The Result line must name
// the one found and say which parameter or --dropfile leads to it.
TEST(DoorCheck, AMissingDropFileBesideTheOneTheBbsWroteSaysWhatToGive) {
  struct Row {
    const char* what;
    std::vector<std::string> config;
    // The one drop file written for the row. Its directory and name decide the advice, and the
    // spelling is repeated as found, so door32.sys stays in lower case.
    const char* present;  // in the game directory, or "node/NAME"
    std::vector<std::string> arguments;
    std::string result;  // the Result line, joined again
  };
  // The same text is written under each name, even DOOR.SYS and DOOR32.SYS. The expected advice
  // still gives types 9 and 8, so the type there follows from the name and not from the content.
  const std::vector<std::string> dorinfo{"BBS", "S", "Y", "COM1", "9600 BAUD", "", "Bo", "Dee", "Town", "0", "5", "25"};
  // With type 7 the parameter selects the file: none means DORINFO.DEF and 1 means DORINFO1.DEF.
  // The first two rows are this mismatch in both directions, and their remedies are opposite: give
  // the node number, or leave it out.
  const Row kRows[] = {
      {"DORINFO1.DEF beside a missing DORINFO.DEF", configOfType("7"), "DORINFO1.DEF", {},
       "Result:         a visit would end here with exit code 0: no DORINFO.DEF in the game directory. The game "
       "directory holds DORINFO1.DEF, the DORINFO file of node 1, but with no node number the door reads "
       "DORINFO.DEF: give the node number as the door's first parameter (realmholds 1; in the BBS's door command "
       "its node-number placeholder, %# in Synchronet)."},
      {"DORINFO.DEF beside a missing DORINFO1.DEF", configOfType("7"), "DORINFO.DEF", {"1"},
       "Result:         a visit would end here with exit code 0: no DORINFO1.DEF in the game directory. The game "
       "directory holds DORINFO.DEF, the DORINFO file with no node number, but the first parameter 1 asks for "
       "DORINFO1.DEF: start the door with no parameter."},
      {"a named DORINFO.DEF beside DORINFO2.DEF", configOfType("1"), "node/DORINFO2.DEF",
       {"--dropfile=node/DORINFO.DEF"},
       "Result:         a visit would end here with exit code 0: {dir}/node/DORINFO.DEF is not there. {dir}/node "
       "holds DORINFO2.DEF, not DORINFO.DEF: give --dropfile={dir}/node/DORINFO2.DEF, with the BBS's node-number "
       "placeholder (%# in Synchronet) for the 2."},
      {"a named DOOR32.SYS beside DOOR.SYS", configOfType("1"), "node/DOOR.SYS", {"--dropfile=node/DOOR32.SYS"},
       "Result:         a visit would end here with exit code 0: {dir}/node/DOOR32.SYS is not there. {dir}/node "
       "holds DOOR.SYS, the drop file of BBS type 9 (Door.sys), not DOOR32.SYS: give "
       "--dropfile={dir}/node/DOOR.SYS."},
      {"a named door.sys beside door32.sys", configOfType("1"), "node/door32.sys", {"--dropfile=node/door.sys"},
       "Result:         a visit would end here with exit code 0: {dir}/node/door.sys is not there. {dir}/node holds "
       "door32.sys, the drop file of BBS type 8 (Door32.sys), not door.sys: give --dropfile={dir}/node/door32.sys."},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    testing::TempDir dir;
    // Made for each row, because writeLines cannot create it; where the drop file lies in the game
    // directory itself it just stays empty.
    std::filesystem::create_directory(dir.path() / "node");
    writeLines(dir.path() / "Config.dor", row.config);
    writeLines(dir.path() / row.present, dorinfo);
    const CheckRun run = runCheck(dir.path(), row.arguments);
    EXPECT_EQ(run.code, 1) << run.out;
    const std::string joined = testing::joinedCheckReport(run.out);
    EXPECT_NE(joined.find("\n" + withDir(row.result, dir.path()) + "\n"), std::string::npos) << run.out;
    // Told once, in the Result.
    EXPECT_EQ(joined.find("Drop file says: " + withDir(row.result, dir.path()).substr(0, 20)), std::string::npos);
  }
}


// A game directory or file the door's account may not use: the check stops
// where the visit would, and names the owner and the fix when it is another
// account's (here the test's own files, with the door "running as" another
// account).
TEST(DoorCheck, AGameFileOfAnotherAccountNamesItsOwnerAndTheFix) {
  // Root may write in spite of the mode bits, so none of the failures set up here would occur.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  struct Row {
    const char* what;
    bool lockFile;    // REALMHLD.LCK is there
    bool configDor;   // so is Config.dor
    // The row's file is made read-only while the other world files stay writable, so the report
    // has one file to blame.
    const char* readOnly;  // a world file made read-only; empty: none
    bool anotherAccount;   // the door runs as another account than the files'
    std::vector<std::string> lines;  // {dir}: the game directory; {owner}: the files' owner and group
  };
  // The rows follow the order in which a visit meets the trouble: the lock file, Config.dor, the
  // world files, and last the directory itself, which matters at the first save. Each row supplies
  // what the earlier steps need, so the check gets as far as the step under test. Where the files
  // belong to the door's own account, no owner and no chown are told.
  const Row kRows[] = {
      {"no lock file, and no right to make one", false, true, "", true,
       {"Lock file:      REALMHLD.LCK: a visit cannot open it",
        "The game directory {dir} belongs to {owner} {fix} {dir}",
        "Runtime error 13 at REALMHLD.LCK.", "Result:         a visit would stop here with exit code 13"}},
      {"no Config.dor, and no right to make one", true, false, "", true,
       {"Config.dor:     not there, and a visit cannot write it",
        "The game directory {dir} belongs to {owner} {fix} {dir}",
        "Runtime error 13 at Config.dor.", "Result:         a visit would stop here with exit code 13"}},
      {"a world file it may not write", true, true, "NATIONS.RLM", true,
       {"Game files:     NATIONS.RLM: a visit cannot open it for reading and writing",
        "NATIONS.RLM belongs to {owner} {fix} {dir}",
        "Runtime error 13 at NATIONS.RLM.", "Result:         a visit would stop here with exit code 13"}},
      {"the account's own file, read-only: no guess at the cause", true, true, "NATIONS.RLM", false,
       {"Game files:     NATIONS.RLM: a visit cannot open it for reading and writing",
        "Runtime error 13 at NATIONS.RLM.", "Result:         a visit would stop here with exit code 13"}},
      {"a directory no save may write in", true, true, "", true,
       {"Game files:     this account may not make files in the game directory (Permission denied), as every save "
        "does",
        "{dir} belongs to {owner} {fix} {dir}",
        "Result:         a visit would stop at its first save with exit code 13"}},
  };
  const passwd* me = ::getpwuid(::geteuid());
  const group* myGroup = ::getgrgid(::getegid());
  ASSERT_TRUE(me && myGroup);
  // Copied into a string at once, since getpwuid may reuse its storage and is called again below
  // for the other account.
  const std::string owner = std::string(me->pw_name) + ":" + myGroup->gr_name;
  // The account the door "runs as", and the chown that gives it the files
  // (an account with no name gets its group named).
  const unsigned door = ::geteuid() == 65534 ? 65533 : 65534;
  const passwd* doorEntry = ::getpwuid(door);
  const std::string doorName = doorEntry ? doorEntry->pw_name : std::to_string(door);
  // With a known account the text ends in "name:", which makes chown use that account's login
  // group. With no entry there is no login group to look up, so the number is followed by the
  // test's own group, as in 65534:1000.
  const std::string fix = "and the door runs as " + doorName + "; run: sudo chown -R " + doorName + ":" +
                          (doorEntry ? "" : std::to_string(::getegid()));
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    testing::TempDir dir;
    if (row.configDor) writeLines(dir.path() / "Config.dor", configOfType("8"));
    if (row.lockFile) writeLines(dir.path() / "REALMHLD.LCK", {});
    writeLines(dir.path() / "DOOR32.SYS", door32("60"));
    // All three world files are present, so a failure comes from permissions and not from a file
    // that is not there.
    for (const char* name : {"NATIONS.RLM", "REGIONS.RLM", "WORLD.RLM"}) writeLines(dir.path() / name, {"x"});
    // Done before the directory is closed, along with the writing of the files; creating them
    // afterwards would fail.
    if (*row.readOnly) std::filesystem::permissions(dir.path() / row.readOnly, std::filesystem::perms::owner_read);
    // Read and searched, never written.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // The real directory is also the one shown here, because the chown advice must name a path
    // that exists. The account passed in changes what the report says about ownership, while the
    // refusals come from the real mode bits.
    const CheckRun run = runCheck(dir.path(), {"--line=fd:0"}, dir.path(),
                                  row.anotherAccount ? door : static_cast<unsigned>(::geteuid()));
    // Given back before the checks below, since a fatal assertion leaves the test at once and the
    // temporary directory could not be emptied while it is read-only.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    // The last row expects 13 as well, although there the visit would start and stop only at its
    // first save.
    EXPECT_EQ(run.code, 13) << run.out;
    const std::string joined = testing::joinedCheckReport(run.out);
    std::size_t from = 0;
    for (std::string line : row.lines) {
      line = withDir(line, dir.path());
      // The owner and the chown text depend on the machine, so they are filled in here; 7 and 5
      // are the lengths of the two marks.
      for (std::size_t at; (at = line.find("{owner}")) != std::string::npos;) line.replace(at, 7, owner);
      for (std::size_t at; (at = line.find("{fix}")) != std::string::npos;) line.replace(at, 5, fix);
      const std::size_t at = joined.find("\n" + line + "\n", from);
      ASSERT_NE(at, std::string::npos) << line << "\nnot in\n" << run.out;
      // Steps to the last character of the line found, leaving its newline to open the next match
      // and keeping the lines in order.
      from = at + line.size();
    }
  }
}

}  // namespace
}  // namespace realm
