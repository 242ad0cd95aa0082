// A DOOR32.SYS of comm type 0 that names a TCP socket on line 2 comes from
// two kinds of BBS. One runs the door on a pseudo-terminal of its own and
// relays it to the caller, and reads the caller's socket itself: the
// socket only leaked into the door, and a door that read it too would take
// keys from the relay. The other hands its socket door the caller's
// socket with nothing on standard input: the socket is the line. The door
// tells the two apart by its standard input: a terminal there is the
// BBS's relay.

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "door/check_report_lines.hpp"
#include "game_directory.hpp"
#include "support/fixture.hpp"

namespace realm::e2e {
namespace {

constexpr const char* kDepartmentMenu = "Department [A,D,E,H,I,M,N,P,Q,S,W,?] ";
constexpr const char* kDiplomacyMenu = "Diplomacy command [A,C,D,H,L,M,Q,S,V,?] ";
const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 keys

// The DOOR32.SYS such a BBS writes: comm type 0, its socket on line 2.
std::string door32CommZero(int socket) {
  return dropFile({"0", std::to_string(socket), "38400", "Test BBS 1.0", "7", "ann lee", "annie", "50", "60", "1", "2"});
}

bool reachTheTitle(Connection& caller) { return caller.waitFor("(-*-)"); }

// At the title, the caller takes a nation, types an announcement of 25 letters one key at
// a time, and quits. True when every step showed what it should: each key
// arrived, in order, since the announcement echoes them.
bool announceAndQuit(Connection& caller) {
  if (!caller.type("x")) return false;
  if (!caller.waitFor("Do you wish to take control of it? ") || !caller.type("Y")) return false;
  if (!caller.waitFor(kDepartmentMenu) || !caller.type("D")) return false;
  if (!caller.waitFor(kDiplomacyMenu) || !caller.type("M")) return false;
  if (!caller.waitFor("Announcement (75 characters, RETURN aborts): ")) return false;
  for (std::size_t i = 0; i < kLetters.size(); ++i)
    if (!caller.type(kLetters.substr(i, 1)) || !caller.waitFor(kLetters.substr(i, 1))) return false;
  if (!caller.type("\r") || !caller.waitFor(kDiplomacyMenu) || !caller.type("Q")) return false;
  if (!caller.waitFor(kDepartmentMenu) || !caller.type("Q")) return false;
  return caller.waitFor("Are you sure? ") && caller.type("Y");
}

// The announcement is in the saved paper, whole.
bool paperHolds(const std::filesystem::path& game, const std::string& text) {
  for (const auto& [name, bytes] : gameFiles(game))
    if (bytes.find(text) != std::string::npos) return true;
  return false;
}

// What each descriptor of a process names ("socket:[1234]", a path...).
std::vector<std::string> openFiles(pid_t pid) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
    std::error_code error;
    names.push_back(std::filesystem::read_symlink(entry.path(), error).string());
  }
  return names;
}

// Whether the running program holds the file of the test's descriptor `fd`
// under any number.
bool holdsFileOf(const Child& program, int fd) {
  const std::string file = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd)).string();
  const std::vector<std::string> held = openFiles(program.pid());
  return std::find(held.begin(), held.end(), file) != held.end();
}

// Up to `count` bytes from `fd`, read as they come within kStepMs.
std::string readUpTo(int fd, std::size_t count) {
  std::string bytes;
  const long long deadline = monotonicMs() + kStepMs;
  while (bytes.size() < count) {
    const long long left = deadline - monotonicMs();
    pollfd ready{fd, POLLIN, 0};
    if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) != 1) break;
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, count - bytes.size()));
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

// The BBS's side of such a run: the caller's keys reach the door through the
// terminal the BBS relays, while the BBS keeps the caller's socket and its
// own copy of it, which leaked into the door under the same number.
struct RelayedTerminal {
  testing::TempDir game;
  testing::TempDir node;
  CallerLine terminal = CallerLine::pty(PtyUse::standardIo);
  CallerLine socket = CallerLine::tcp();
  Child door;

  // `outputKept`: standard output goes to the Child's file instead, as a
  // sysop sends a --check report to a file; standard input stays the terminal.
  explicit RelayedTerminal(const std::vector<std::string>& options, bool outputKept = false) {
    makeGame(game.path(), 0);
    if (socket.programEnd() < 0 || terminal.deviceName().empty()) return;
    writeFile(node.path() / "DOOR32.SYS", door32CommZero(socket.number()));
    ChildSetup setup{.arguments = {kDoorProgram, "--game=" + game.path().string(),
                                   "--dropfile=" + (node.path() / "DOOR32.SYS").string()}};
    setup.arguments.insert(setup.arguments.end(), options.begin(), options.end());
    terminal.handTo(setup);
    if (outputKept) setup.terminalAs = {STDIN_FILENO};
    socket.handTo(setup);
    door = Child(setup);
    terminal.handedOver();
    // The socket's copy stays with the test: it is the BBS's own.
  }
  int bbsCopy() const { return socket.programEnd(); }
};

TEST(BbsOwnSocket, BesideTheTerminalTheBbsRelaysTheCallerPlaysOnTheTerminalAndTheSocketIsLeftAlone) {
  RelayedTerminal run({});
  ASSERT_TRUE(run.door.started());
  Connection& caller = run.terminal.caller;
  // Keys on the wire before the door starts reading anything: the BBS's
  // relay is the one to read them.
  const std::string onTheWire = "qwerty";
  ASSERT_TRUE(run.socket.caller.type(onTheWire));

  caller.answerMoreWith(" ");
  ASSERT_TRUE(reachTheTitle(caller)) << caller.plain() << run.door.describe();
  // The line is settled before the title: the door's copy of the BBS's
  // socket is closed, so no shell or later read can reach it.
  EXPECT_FALSE(holdsFileOf(run.door, run.bbsCopy()));
  ASSERT_TRUE(announceAndQuit(caller)) << caller.plain() << run.door.describe();
  EXPECT_TRUE(run.door.endWithin(kStepMs).exitedWith(0)) << run.door.describe();
  EXPECT_NE(caller.plain().find(kLetters), std::string::npos) << caller.plain();
  EXPECT_TRUE(paperHolds(run.game.path(), "--- " + kLetters));

  // Everything the caller sent on the socket is still there for the BBS,
  // and the door sent nothing on it.
  EXPECT_EQ(readUpTo(run.bbsCopy(), onTheWire.size()), onTheWire);
  EXPECT_FALSE(run.socket.caller.readSome(0));
  EXPECT_EQ(run.socket.caller.bytes(), "");
  EXPECT_NE(nationRuledBy(run.game.path(), "Annie  #1"), 0);
}

// The BBS that hands its socket doors the caller's socket under its own
// number, standard input reading /dev/null: the socket is the line, in
// telnet, and every key typed on it arrives.
TEST(BbsOwnSocket, WithNoTerminalTheSocketIsTheCallersLine) {
  testing::TempDir game;
  testing::TempDir node;
  makeGame(game.path(), 0);
  CallerLine line = CallerLine::tcp();
  ASSERT_GE(line.programEnd(), 0);
  writeFile(node.path() / "DOOR32.SYS", door32CommZero(line.number()));
  Child door = line.start({.arguments = {kDoorProgram, "--game=" + game.path().string(),
                                         "--dropfile=" + (node.path() / "DOOR32.SYS").string()}});
  ASSERT_TRUE(door.started());
  Connection& caller = line.caller;
  caller.answerMoreWith(" ");
  ASSERT_TRUE(reachTheTitle(caller)) << caller.plain() << door.describe();
  ASSERT_TRUE(announceAndQuit(caller)) << caller.plain() << door.describe();
  EXPECT_TRUE(door.endWithin(kStepMs).exitedWith(0)) << door.describe();
  EXPECT_TRUE(paperHolds(game.path(), "--- " + kLetters));
  // The door spoke telnet on it, and wrote nothing on standard output.
  EXPECT_NE(caller.bytes().find("\xff\xfb\x01"), std::string::npos);
  EXPECT_EQ(door.output(), "");
}

// --check, run as such a BBS runs the door, tells the line the visit plays
// on; beside a terminal the sysop calls the sysop's own (--console=terminal)
// that is the socket.
TEST(BbsOwnSocket, TheCheckTellsWhichLineTheVisitWouldPlayOn) {
  RelayedTerminal relayed({"--check"});
  ASSERT_TRUE(relayed.door.started());
  Connection& screen = relayed.terminal.caller;
  ASSERT_TRUE(screen.waitFor("Result:")) << screen.plain() << relayed.door.describe();
  EXPECT_TRUE(relayed.door.endWithin(kStepMs).exitedWith(0)) << relayed.door.describe();
  const std::string fd = std::to_string(relayed.socket.number());
  const std::string report = testing::joinedCheckReport(screen.plain());
  EXPECT_NE(report.find("Line:           standard input and output: input descriptor 0, the terminal " +
                        relayed.terminal.deviceName()),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("; line 2 of the drop file names descriptor " + fd +
                        ", a TCP socket, but comm type 0 beside a terminal on standard input says the BBS keeps "
                        "the connection"),
            std::string::npos)
      << report;
  // The check neither reads nor writes the socket.
  EXPECT_FALSE(relayed.socket.caller.readSome(0));
  EXPECT_EQ(relayed.socket.caller.bytes(), "");

  // The report sent to a file by the BBS's account: the same line.
  RelayedTerminal toFile({"--check"}, true);
  ASSERT_TRUE(toFile.door.started());
  EXPECT_TRUE(toFile.door.endWithin(kStepMs).exitedWith(0)) << toFile.door.describe();
  const std::string toFileReport = testing::joinedCheckReport(toFile.door.output());
  EXPECT_NE(toFileReport.find("Line:           standard input and output: input descriptor 0, the terminal " +
                                      toFile.terminal.deviceName()),
            std::string::npos)
      << toFile.door.output();
  EXPECT_NE(toFileReport.find("; line 2 of the drop file names descriptor " +
                                      std::to_string(toFile.socket.number()) + ", a TCP socket, but comm type 0"),
            std::string::npos)
      << toFile.door.output();

  RelayedTerminal sysops({"--check", "--console=terminal"});
  ASSERT_TRUE(sysops.door.started());
  ASSERT_TRUE(sysops.terminal.caller.waitFor("Result:")) << sysops.terminal.caller.plain();
  EXPECT_TRUE(sysops.door.endWithin(kStepMs).exitedWith(0)) << sysops.door.describe();
  EXPECT_NE(testing::joinedCheckReport(sysops.terminal.caller.plain()).find(
                "Line:           descriptor " + std::to_string(sysops.socket.number()) + ", a TCP socket connected to "),
            std::string::npos)
      << sysops.terminal.caller.plain();
}

}  // namespace
}  // namespace realm::e2e
