// realmholds --check, run as a sysop runs it with the door's usual
// parameters: it tells what a visit would read and use, and leaves the game
// directory and the caller's line as they were.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <functional>

#include "door/check_report_lines.hpp"
#include "game_directory.hpp"
#include "platform/files/visit_lock.hpp"
#include "support/directory_snapshot.hpp"
#include "support/fixture.hpp"

namespace realm::e2e {
namespace {

// Every entry's bytes and change time, and the directory's own: a file
// rewritten with the same bytes, made or removed shows.
struct DirectoryState {
  testing::DirectorySnapshot files;
  // Keyed by entry name, with "." for the directory itself; a directory iterator never yields ".",
  // so that key cannot clash with an entry.
  std::map<std::string, std::filesystem::file_time_type> times;
  // Both members count: a file rewritten with the same bytes leaves files equal and differs only
  // in times.
  bool operator==(const DirectoryState&) const = default;
};

// Takes the bytes through snapshotDirectory and adds the change times. The directory's own time
// moves when an entry is made, removed or renamed, so even a file made and deleted again during a
// run can show. Take it after the test's own writes, since those move the times too.
DirectoryState directoryState(const std::filesystem::path& dir) {
  DirectoryState state{testing::snapshotDirectory(dir), {{".", std::filesystem::last_write_time(dir)}}};
  // Not recursive: a subdirectory counts with its own time, but the times of the files inside it
  // are not recorded.
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    state.times[entry.path().filename().string()] = std::filesystem::last_write_time(entry.path());
  return state;
}

// The lines of the report, each whole (its wrapped lines joined), in this
// order.
void expectLines(const std::string& wrapped, const std::vector<std::string>& lines) {
  // The report is unwrapped first, so the expected strings can be written whole, wherever the door
  // breaks its lines.
  const std::string report = testing::joinedCheckReport(wrapped);
  std::size_t from = 0;
  for (const std::string& line : lines) {
    // The line feed in front ties the match to the start of a line. The end is left open, so an
    // expected line may be just the beginning of the real one, as the DOOR.SYS row's "Line:" entry
    // is, which stops after "output descriptor 1,".
    const std::size_t at = report.find("\n" + line, from);
    // ASSERT_NE needs a function returning void, and a failure leaves this helper alone: the test
    // that called it goes on to its next check.
    ASSERT_NE(at, std::string::npos) << line << "\nnot in\n" << report;
    // The match includes the line feed, so this is the index of its last character. A 5-character
    // line found at 10 fills 10 to 15 and the next search starts at 15, which still finds the line
    // feed at 16 that opens the following line.
    from = at + line.size();
  }
}

// Each row gets a fresh game and node directory, runs the check inside the game directory, and
// compares the exit code, the report's lines in order and the directory's state before and after.
TEST(CheckRun, TellsWhatAVisitWouldReadAndChangesNothing) {
  struct Row {
    const char* what;
    const char* dropFileName;  // written into the node directory ("game/": the game directory); empty: none
    std::string dropFile;
    std::vector<std::string> arguments;  // {node}: the node directory
    bool withConfig;  // prepareGame's Config.dor (type 7); else none, the default type 1
    // The check's own status, not the visit's. Where the visit would end early with 0, as with a
    // missing drop file, the check still gives 1; a runtime error's code, such as 100, is passed
    // on as it is.
    int exitCode;
    std::vector<std::string> lines;
  };
  const std::string doorSys = dropFile({"COM1:", "38400", "", "1", "", "", "", "", "", "Cy Young", "", "", "", "", "10",
                                        "", "", "", "45", "GR"});
  // A caller's names with a terminal's control sequences (the title, the
  // clipboard, a clear) and a code page 437 letter, as a BBS may pass them on.
  const std::string sequences = dropFile({"2", "5", "38400", "X", "7", "\x1b]0;owned\x07" "caf\x82\x1b[2J",
                                          "ev\x1b]52;c;aGk=\x07il", "50", "60", "1", "2"});
  const Row kRows[] = {
      {"names that carry control sequences are shown as the local screen shows them",
       "DOOR32.SYS",
       sequences,
       {"--dropfile={node}/DOOR32.SYS"},
       true,
       1,
       {"Caller:         \"EV\u2190]52;C;AGK=\u2022IL\", from line 7, the login name; rules as "
        "\"Ev\u2190]52;C;Agk=\u2022Il  #1\"",
        "Real name:      \"\u2190]0;owned\u2022" "caf\u00e9\u2190[2J\", from line 6",
        "Result:         everything was read, but a visit could not be played: no caller on the line (descriptor 0 "
        "is /dev/null)"}},
      {"DOOR.SYS on standard input and output",
       "DOOR.SYS",
       doorSys,
       {"--dropfile={node}/DOOR.SYS"},
       true,
       1,
       {"Drop file:      {node}/DOOR.SYS, read as BBS type 9 (Door.sys), the type its name says",
        "Caller:         \"CY YOUNG\", from line 10, the real name (the file has no line 36); rules as "
        "\"Cy Young #1\"",
        "Minutes left:   45", "Graphics:       ANSI", "Node:           1",
        "Line:           standard input and output: input descriptor 0, /dev/null (no caller: the visit would find "
        "the line closed at once), open; output descriptor 1,",
        "Result:         everything was read, but a visit could not be played: no caller on the line (descriptor 0 "
        "is /dev/null)"}},
      {"the DORINFO1.DEF of the game directory",
       "",
       "",
       {"1"},
       true,
       1,
       {"Config.dor:     BBS type 7 (Rbbs-pc 16.1+)",
        "Drop file:      DORINFO1.DEF in the game directory, read as BBS type 7 (Rbbs-pc 16.1+) from Config.dor",
        "Caller:         \"MARY JONES\", from lines 7 and 8; rules as \"Mary Jones #1\"", "Minutes left:   60",
        "Node:           1",
        "Result:         everything was read, but a visit could not be played: no caller on the line (descriptor 0 "
        "is /dev/null)"}},
      {"a node-named DOOR32.SYS read as the default type, with no Config.dor",
       "door32_node1.sys",
       door32For(5),
       {"--dropfile={node}/door32_node1.sys", "--game=."},
       false,
       100,
       {"Config.dor:     not there; a visit writes it with the defaults, BBS type 1 (Kelpbbs 2.0)",
        "Drop file:      {node}/door32_node1.sys, read as BBS type 1 (Kelpbbs 2.0) from Config.dor (its name is "
        "none the door knows)",
        "Drop file says: Opening file \"{node}/door32_node1.sys\"",
        "{node}/door32_node1.sys is too short for the 69-byte KELPDOOR record that Config.dor's BBS type 1 (Kelpbbs "
        "2.0) reads: set the file's type with realmholds /C (8 DOOR32.SYS, 9 DOOR.SYS), or name the file DOOR32.SYS "
        "or DOOR.SYS for --dropfile.",
        "Runtime error 100 at door32_node1.sys record 0.",
        "Result:         a visit would stop here with exit code 100"}},
      {"the BBS's DOOR32.SYS in the game directory, read as the default type",
       "game/door32.sys",
       door32For(5),
       {},
       false,
       1,
       {"Drop file:      KELPDOOR of BBS type 1 (Kelpbbs 2.0), not in the game directory",
        "Drop file says: Opening file \"Kelpdoor\"", "Drop file says: Error in opening \"Kelpdoor\"",
        "Result:         a visit would end here with exit code 0: no KELPDOOR in the game directory. The game "
        "directory holds door32.sys, the drop file of BBS type 8 (Door32.sys), but Config.dor gives type 1 "
        "(Kelpbbs 2.0): set the type with realmholds /C."}},
      {"a missing drop file",
       "",
       "",
       {"--dropfile={node}/door.sys"},
       true,
       1,
       {"Drop file:      {node}/door.sys, read as BBS type 9 (Door.sys), the type its name says",
        "Drop file says: Can't open {node}/door.sys",
        "Result:         a visit would end here with exit code 0: {node}/door.sys is not there: check the path the "
        "BBS gives the door and that the BBS writes the file there"}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    testing::TempDir game;
    testing::TempDir node;
    prepareGame(game.path());
    // Removed so that a lock file made by the check would show up as a new entry.
    std::filesystem::remove(game.path() / kLockFileName);
    if (!row.withConfig) std::filesystem::remove(game.path() / "Config.dor");
    // "game/door32.sys" loses its first 5 characters and goes into the game directory as
    // door32.sys; another non-empty name goes into the node directory. An empty name writes
    // nothing, which leaves the DORINFO1.DEF from prepareGame as the file to find.
    if (const std::string_view name = row.dropFileName; name.starts_with("game/"))
      writeFile(game.path() / name.substr(5), row.dropFile);
    else if (!name.empty())
      writeFile(node.path() / name, row.dropFile);
    auto withNode = [&](std::string text) {
      // Replaces each "{node}", 6 characters long, searching from the start every time; the loop
      // ends because the directory's path does not itself contain the placeholder.
      for (std::size_t at; (at = text.find("{node}")) != std::string::npos;) text.replace(at, 6, node.path().string());
      return text;
    };
    std::vector<std::string> arguments{kDoorProgram, "--check"};
    for (const std::string& argument : row.arguments) arguments.push_back(withNode(argument));
    // Recorded after the setup above, whose writes would otherwise count as the check's.
    const DirectoryState before = directoryState(game.path());
    const testing::ProgramRun run = testing::runProgram(arguments, {}, kStepMs, game.path());
    EXPECT_EQ(run.status, row.exitCode) << testing::describe(run);
    std::vector<std::string> lines;
    for (const std::string& line : row.lines) lines.push_back(withNode(line));
    expectLines(run.output, lines);
    // Nothing from a file may drive the sysop's terminal.
    EXPECT_EQ(run.output.find_first_of("\x07\x1b"), std::string::npos) << run.output;
    EXPECT_EQ(run.errors, "");
    // No lock file, no log line, no Config.dor rewritten, nothing touched.
    EXPECT_TRUE(directoryState(game.path()) == before) << testing::snapshotDifferences(
        testing::snapshotDirectory(game.path()), before.files);
  }
}

// Config.dor missing, or something else in its place: the check ends as
// the visit, which makes the file (over a FIFO, say) or stops.
TEST(CheckRun, WithoutAConfigDorItsStatusIsTheVisits) {
  // The same drop file is given to the check and then to a real visit. The two codes differ when
  // the visit ends in good order without a caller (1 against 0) and agree when it stops with a
  // runtime error (21 for both).
  struct Row {
    const char* what;
    // Returns void, which the ASSERT_EQ in the FIFO row's lambda needs; a failure there leaves the
    // lambda, not the test.
    std::function<void(const std::filesystem::path&)> make;  // in Config.dor's place
    int checkExitCode;
    int visitExitCode;
    std::vector<std::string> lines;
  };
  const Row kRows[] = {
      {"a FIFO",
       [](const std::filesystem::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
       1,
       0,
       {"Config.dor:     not there; a visit writes it with the defaults, BBS type 1 (Kelpbbs 2.0)",
        "Result:         everything was read, but a visit could not be played: no caller on the line (descriptor 0 "
        "is /dev/null)"}},
      {"a directory",
       [](const std::filesystem::path& path) { std::filesystem::create_directory(path); },
       21,
       21,
       {"Config.dor:     not there, and a visit cannot write it", "Runtime error 21 at Config.dor.",
        "Result:         a visit would stop here with exit code 21"}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    testing::TempDir game;
    testing::TempDir node;
    prepareGame(game.path());
    // The name has to be free first: mkfifo fails on a path that exists.
    std::filesystem::remove(game.path() / "Config.dor");
    row.make(game.path() / "Config.dor");
    writeFile(node.path() / "DOOR.SYS", dropFile({"COM1:", "38400", "", "1", "", "", "", "", "", "Cy Young", "", "",
                                                  "", "", "10", "", "", "", "45", "GR"}));
    // The name DOOR.SYS settles the type, so the file is read as type 9 even though the missing
    // Config.dor would mean type 1.
    const std::string dropFileOption = "--dropfile=" + (node.path() / "DOOR.SYS").string();
    // The check has to come before the visit, which may put a real Config.dor where the FIFO was.
    const testing::ProgramRun check = testing::runProgram({kDoorProgram, "--check", dropFileOption}, {}, kStepMs,
                                                          game.path());
    EXPECT_EQ(check.status, row.checkExitCode) << testing::describe(check);
    expectLines(check.output, row.lines);
    // The visit on standard input from /dev/null finds the caller gone.
    const testing::ProgramRun visit = testing::runProgram({kDoorProgram, dropFileOption}, {}, kStepMs, game.path());
    EXPECT_EQ(visit.status, row.visitExitCode) << testing::describe(visit);
  }
}

TEST(CheckRun, AReportThatCannotBeWrittenOutIsNoSuccess) {
  testing::TempDir game;
  prepareGame(game.path());
  // /dev/full opens like any file, but each write to it fails with "no space left on device", so
  // the failure comes only once the report is written.
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  // The child gets the device as its standard output; close-on-exec keeps the original descriptor
  // number from being passed on as well.
  testing::Child check({.arguments = {kDoorProgram, "--check"}, .directory = game.path(), .descriptors = {{1, full}}});
  ::close(full);
  const testing::ChildEnd end = check.endWithin(kStepMs);
  EXPECT_TRUE(end.exitedWith(1)) << check.describe();
  // Standard error is the one place left to tell the sysop, next to the exit code.
  EXPECT_EQ(check.errors(), "realmholds: the check's report could not be written to standard output\n");
}

// Runs the check on a real TCP connection, once with the caller there and once after a hang-up.
// The live connection is the one case in these tests where the check ends with 0.
TEST(CheckRun, ADoor32WithTheCallersSocketShowsItsPeerAndSendsItNothing) {
  for (const bool hungUp : {false, true}) {
    SCOPED_TRACE(hungUp ? "the caller has hung up" : "the caller is there");
    testing::TempDir game;
    testing::TempDir node;
    makeGame(game.path(), 0);
    // A visit holds the game: the check needs no lock.
    std::optional<VisitLock> visit = VisitLock::tryAcquire(game.path());
    // The lock object lives until the end of the round, so the game stays held while the check
    // runs. It is taken before the directory is recorded, so a lock file it makes belongs to the
    // state before.
    ASSERT_TRUE(visit);
    CallerLine line = CallerLine::tcp();
    ASSERT_GE(line.programEnd(), 0);
    writeFile(node.path() / "door32.sys", door32For(line.number()));
    sockaddr_in caller{};
    socklen_t length = sizeof caller;
    // The address of the caller's own end is what the door's end sees as its peer, so the port the
    // report must name comes from here.
    ASSERT_EQ(getsockname(line.caller.descriptor(), reinterpret_cast<sockaddr*>(&caller), &length), 0);
    // Closes the sending half only: the door's end sees the connection finish, while the caller's
    // end can still read, which the check for stray bytes below needs.
    if (hungUp) ::shutdown(line.caller.descriptor(), SHUT_WR);
    const DirectoryState before = directoryState(game.path());

    Child door = line.start({.arguments = {kDoorProgram, "--check", "--game=" + game.path().string(),
                                           "--dropfile=" + (node.path() / "door32.sys").string()}});
    ASSERT_TRUE(door.started());
    EXPECT_TRUE(door.endWithin(kStepMs).exitedWith(hungUp ? 1 : 0)) << door.describe();
    // The port in the address is in network byte order, so it is converted before it is printed.
    const std::string peer = "127.0.0.1:" + std::to_string(ntohs(caller.sin_port));
    expectLines(door.output(),
                {"Caller:         \"ANNIE\", from line 7, the login name; rules as \"Annie  #1\"",
                 "Real name:      \"ann lee\", from line 6", "Minutes left:   60", "Graphics:       ANSI",
                 "Node:           2",
                 "Line:           descriptor " + std::to_string(line.number()) + ", a TCP socket connected to " + peer +
                     (hungUp ? ", open, but its far end has gone (the caller has hung up)" : ", open") +
                     ", the handle on line 2 of the drop file; the door speaks telnet on it",
                 hungUp ? "Result:         everything was read, but a visit could not be played: no caller on the "
                          "line (the far end of descriptor " + std::to_string(line.number()) + " has gone)"
                        : "Result:         everything was read; a visit would start"});
    EXPECT_EQ(door.errors(), "");
    // The door's end closes its copy of the socket; nothing came before.
    EXPECT_TRUE(line.caller.readToEnd());
    // Not one byte may reach the caller, telnet negotiation included, although the report says the
    // door speaks telnet on this line.
    EXPECT_EQ(line.caller.bytes(), "");
    EXPECT_TRUE(directoryState(game.path()) == before);
  }
}

// The visit's side of the check's row for door32_node1.sys: the code 100 and the advice foretold
// there are what the sysop really gets.
TEST(CheckRun, AVisitOnADropFileOfAnotherKindSaysWhichTypeWasConfiguredAndHowToChangeIt) {
  testing::TempDir game;
  testing::TempDir node;
  prepareGame(game.path());
  std::filesystem::remove(game.path() / "Config.dor");  // the default type 1
  // This local hides the dropFile helper for the rest of the test; the contents come from
  // door32For instead.
  const std::filesystem::path dropFile = node.path() / "door32_node1.sys";
  writeFile(dropFile, door32For(5));
  const testing::ProgramRun run =
      testing::runProgram({kDoorProgram, "--dropfile=" + dropFile.string()}, {}, kStepMs, game.path());
  EXPECT_EQ(run.status, 100) << testing::describe(run);
  const std::string advice = dropFile.string() +
                             " is too short for the 69-byte KELPDOOR record that Config.dor's BBS type 1 (Kelpbbs "
                             "2.0) reads: set the file's type with realmholds /C (8 DOOR32.SYS, 9 DOOR.SYS), or name "
                             "the file DOOR32.SYS or DOOR.SYS for --dropfile.";
  // Standard error has the advice first and the runtime error after it. The log line below has
  // them the other way round, on one line.
  EXPECT_EQ(run.errors, advice + "\nRuntime error 100 at door32_node1.sys record 0.\n");
  EXPECT_EQ(run.output, "");  // the line was never opened
  EXPECT_NE(fileText(game.path() / "REALMHLD.LOG").find("  Runtime error 100 at door32_node1.sys record 0. " + advice),
            std::string::npos)
      << fileText(game.path() / "REALMHLD.LOG");
}

// The BBS wrote the drop file under another name than the door's command
// line looks for: the visit's last line and the check's Result name the
// file there and what to give the door.
TEST(CheckRun, AMissingDropFileBesideTheOneTheBbsWroteSaysWhatToGive) {
  struct Row {
    const char* what;
    const char* nodeFile;  // written into the node directory; empty: none (the game's DORINFO1.DEF)
    std::vector<std::string> arguments;  // {node}: the node directory
    std::string advice;
  };
  // The first row passes no node number, so the door looks for DORINFO.DEF beside an existing
  // DORINFO1.DEF. The second names a file that is not there while its directory holds one of
  // another type.
  const Row kRows[] = {
      {"DORINFO1.DEF and no node parameter", "", {},
       "The game directory holds DORINFO1.DEF, the DORINFO file of node 1, but with no node number the door reads "
       "DORINFO.DEF: give the node number as the door's first parameter (realmholds 1; in the BBS's door command "
       "its node-number placeholder, %# in Synchronet)."},
      {"a DOOR.SYS beside the DOOR32.SYS named", "DOOR.SYS", {"--dropfile={node}/door32.sys"},
       "{node} holds DOOR.SYS, the drop file of BBS type 9 (Door.sys), not door32.sys: give "
       "--dropfile={node}/DOOR.SYS."},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    testing::TempDir game;
    testing::TempDir node;
    prepareGame(game.path());
    // An empty name has a zero first character and writes nothing. Otherwise DORINFO1.DEF's text
    // is stored under the DOOR.SYS name, so the advice expected here cannot depend on a proper
    // DOOR.SYS layout.
    if (*row.nodeFile) writeFile(node.path() / row.nodeFile, fileText(game.path() / "DORINFO1.DEF"));
    auto withNode = [&](std::string text) {
      for (std::size_t at; (at = text.find("{node}")) != std::string::npos;) text.replace(at, 6, node.path().string());
      return text;
    };
    std::vector<std::string> arguments;
    for (const std::string& argument : row.arguments) arguments.push_back(withNode(argument));
    const std::string advice = withNode(row.advice);

    std::vector<std::string> visitArguments{kDoorProgram};
    visitArguments.insert(visitArguments.end(), arguments.begin(), arguments.end());
    const testing::ProgramRun visit = testing::runProgram(visitArguments, {}, kStepMs, game.path());
    EXPECT_EQ(visit.status, 0) << testing::describe(visit);
    // Other messages may come before it, but the advice must be a whole line and the last one.
    EXPECT_TRUE(visit.errors.ends_with("\n" + advice + "\n")) << testing::describe(visit);

    std::vector<std::string> checkArguments{kDoorProgram, "--check"};
    checkArguments.insert(checkArguments.end(), arguments.begin(), arguments.end());
    const testing::ProgramRun check = testing::runProgram(checkArguments, {}, kStepMs, game.path());
    // The visit ended with 0 on the same arguments; the check gives 1, because nobody could have
    // played.
    EXPECT_EQ(check.status, 1) << testing::describe(check);
    const std::string report = testing::joinedCheckReport(check.output);
    // The advice closes its line after other text, hence the blank before it and the line feed
    // after it; this works only on the joined report, where wrapping no longer splits the
    // sentence.
    EXPECT_NE(report.find(" " + advice + "\n"), std::string::npos) << check.output;
    EXPECT_NE(report.find("\nResult:         a visit would end here with exit code 0: "), std::string::npos)
        << check.output;
  }
}

}  // namespace
}  // namespace realm::e2e
