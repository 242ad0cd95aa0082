// The spy port of a door that has no terminal: a socket caller plays
// while `realmholds --spy` runs on a pseudo-terminal of its own, watches the
// local screen, chats, changes the caller's time and detaches; a spy that
// stops reading, a second spy, another account and a killed door.

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <optional>
#include <regex>
#include <set>

#include "game_directory.hpp"
#include "support/fixture.hpp"

namespace realm::e2e {
namespace {

using testing::Child;
using testing::Descriptor;
using testing::ProgramRun;

const std::string kSpyName = "REALMHLD.SPY";
const std::string kNoVisit = "No visit is running: there is no caller to watch.";
const std::string kInUse = "The sysop's console is in use by another spy.";
const std::string kDetached = "Detached: the visit goes on.";
const std::string kVisitEnded = "The visit has ended.";
const std::string kDepartmentMenu = "Department [A,D,E,H,I,M,N,P,Q,S,W,?] ";

// A caller on a TCP connection handed to the door by a DOOR32.SYS, with no
// terminal anywhere near the door: as a BBS starts a socket door, the
// connection stays open in the door under its own number, standard input
// is empty, and what the door writes on standard output and error is kept.
struct SocketCaller {
  testing::TempDir node;
  Connection caller;
  Child door;  // after the caller: killed before the line closes

  explicit SocketCaller(const std::filesystem::path& game, const std::vector<std::string>& environment = {}) {
    CallerLine line = CallerLine::tcp();
    if (line.programEnd() < 0) return;
    writeFile(node.path() / "DOOR32.SYS", door32For(line.number()));
    door = line.start({.arguments = {kDoorProgram, "--game=" + game.string(),
                                     "--dropfile=" + (node.path() / "DOOR32.SYS").string()},
                       .environment = environment});
    caller = std::move(line.caller);
    caller.answerMoreWith(" ");
  }
  std::string errors() const { return door.errors(); }
};

// `realmholds --spy` on a pseudo-terminal of its own, as the sysop runs it
// in a terminal window: its controlling terminal, standard input, output
// and error. What the terminal shows is `screen`.
struct Spy {
  CallerLine line = CallerLine::pty(PtyUse::wholeTerminal);
  Connection& screen = line.caller;
  Child child;  // after the line: killed before the terminal closes

  explicit Spy(const std::vector<std::string>& arguments) : child(line.start({.arguments = arguments})) {}
};

// The 80 x 25 screen a spy's terminal shows after the bytes the spy wrote
// to it: cursor moves, clears and characters, a UTF-8 glyph a cell;
// colours are left out.
class SpyScreen {
 public:
  explicit SpyScreen(const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size();) at = take(bytes, at);
  }
  std::string row(int row) const {
    std::string text;
    for (int column = 1; column <= 80; ++column) text += cells_[index(column, row)];
    return text;
  }
  bool shows(const std::string& text) const {
    for (int r = 1; r <= 25; ++r)
      if (row(r).find(text) != std::string::npos) return true;
    return false;
  }

 private:
  static std::size_t index(int column, int row) { return static_cast<std::size_t>((row - 1) * 80 + (column - 1)); }
  std::size_t take(const std::string& bytes, std::size_t at) {
    const unsigned char byte = static_cast<unsigned char>(bytes[at]);
    if (byte == 0x1b && at + 1 < bytes.size() && bytes[at + 1] == '[') {
      std::size_t end = at + 2;
      while (end < bytes.size() && !(bytes[end] >= '@' && bytes[end] <= '~')) ++end;
      if (end >= bytes.size()) return end;
      const std::string parameters = bytes.substr(at + 2, end - at - 2);
      if (bytes[end] == 'H') {
        const std::size_t semicolon = parameters.find(';');
        row_ = semicolon == std::string::npos || semicolon == 0 ? 1 : std::stoi(parameters.substr(0, semicolon));
        column_ = semicolon == std::string::npos ? 1 : std::stoi(parameters.substr(semicolon + 1));
      } else if (bytes[end] == 'J') {
        cells_.assign(80 * 25, " ");
      }
      return end + 1;
    }
    if (byte == '\r') column_ = 1;
    if (byte == '\n' && row_ < 25) ++row_;
    if (byte < 0x20) return at + 1;
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (column_ >= 1 && column_ <= 80 && row_ >= 1 && row_ <= 25) cells_[index(column_, row_)] = bytes.substr(at, length);
    ++column_;
    return at + length;
  }

  std::vector<std::string> cells_ = std::vector<std::string>(80 * 25, " ");
  int column_ = 1;
  int row_ = 1;
};

// For Connection::waitUntil: the spy's screen shows `text` somewhere.
std::function<bool(const std::string&)> showing(const std::string& text) {
  return [text](const std::string& bytes) { return SpyScreen(bytes).shows(text); };
}

// The minutes the status line (row 25) shows.
std::optional<int> statusMinutes(const std::string& bytes) {
  static const std::regex kStatus("Hatchway - Node [0-9]+ +([0-9]+):");
  std::smatch found;
  const std::string row = SpyScreen(bytes).row(25);
  if (!std::regex_search(row, found, kStatus)) return std::nullopt;
  return std::stoi(found[1].str());
}

std::vector<std::string> spyCommand(const std::filesystem::path& game) {
  return {kDoorProgram, "--spy", "--game=" + game.string()};
}

// The last of a long text, for a failure's message.
std::string tail(const std::string& text) { return text.size() > 2000 ? text.substr(text.size() - 2000) : text; }

// A paper whose lines are long and short by turns, of double-line box
// characters (three bytes each in UTF-8): every page of it changes nearly
// every cell of the screen before.
void writeStripedPaper(const std::filesystem::path& dir, int lines) {
  GameState state;
  state.directory = dir;
  for (int n = 1; n <= lines; ++n)
    writeNews(state, "Item " + std::to_string(n) + (n % 2 ? std::string(60, '\xCD') : std::string(".")));
  testing::commitHeldWrites(state);
}

bool isSocket(const std::filesystem::path& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

TEST(SpyAttach, ASpyWatchesChatsKeepsTimeDetachesAndComesBack) {
  testing::TempDir game;
  testing::TempDir scratch;
  makeGame(game.path(), 0);
  const std::filesystem::path shellMark = scratch.path() / "shell-ran";
  writeFile(scratch.path() / "shell", "#!/bin/sh\necho ran > " + shellMark.string() + "\n");
  ASSERT_EQ(chmod((scratch.path() / "shell").c_str(), 0755), 0);
  SocketCaller visit(game.path(), {"COMSPEC=" + (scratch.path() / "shell").string()});
  ASSERT_TRUE(visit.door.started());
  Connection& caller = visit.caller;
  ASSERT_TRUE(caller.waitFor("(-*-)")) << caller.plain() << visit.errors();

  // Offered only to the door's own account.
  struct stat info {};
  ASSERT_EQ(lstat((game.path() / kSpyName).c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  Spy spy(spyCommand(game.path()));
  Connection& watched = spy.screen;
  ASSERT_TRUE(watched.waitUntil(showing("(-*-)"))) << watched.plain();
  ASSERT_TRUE(watched.waitUntil([](const std::string& bytes) { return statusMinutes(bytes).has_value(); }))
      << SpyScreen(watched.bytes()).row(25);
  const int minutesBefore = *statusMinutes(watched.bytes());

  // The spy's screen follows the caller to the department menu.
  ASSERT_TRUE(caller.type("x"));
  ASSERT_TRUE(caller.waitFor("Do you wish to take control of it? ")) << caller.plain();
  ASSERT_TRUE(caller.type("Y"));
  ASSERT_TRUE(caller.waitFor(kDepartmentMenu)) << caller.plain();
  ASSERT_TRUE(watched.waitUntil(showing(kDepartmentMenu))) << watched.plain();

  // A second spy is turned away; the first stays.
  Spy second(spyCommand(game.path()));
  ASSERT_TRUE(second.screen.waitFor(kInUse)) << second.screen.plain();
  EXPECT_TRUE(second.child.endWithin(kStepMs).exitedWith(1)) << second.child.describe();

  // Chat from the spy: Alt-C (ESC c) reaches the caller, the sysop's typing
  // too, and the caller's answer shows on the spy's screen.
  ASSERT_TRUE(watched.type("\x1b" "c"));
  ASSERT_TRUE(caller.waitFor("Chat mode enabled. ESC exits.")) << caller.plain();
  ASSERT_TRUE(watched.type("hello there"));
  ASSERT_TRUE(caller.waitFor("hello there")) << caller.plain();
  ASSERT_TRUE(caller.type("howdy"));
  ASSERT_TRUE(watched.waitUntil(showing("howdy"))) << watched.plain();
  // The caller's ESC ends the chat, once the chat has shown it; the W after
  // it is the menu's again (the world status and the menu), where in the
  // chat it would be a letter.
  ASSERT_TRUE(caller.type("\x1b"));
  ASSERT_TRUE(caller.waitFor("howdy\x1b")) << caller.plain();
  ASSERT_TRUE(caller.type("W"));
  ASSERT_TRUE(caller.waitFor("See nation list? ")) << caller.plain();
  ASSERT_TRUE(caller.type("N"));
  ASSERT_TRUE(caller.waitFor(kDepartmentMenu)) << caller.plain();
  // The shell is refused over a spy, on the spy's side only.
  ASSERT_TRUE(watched.type("\x1b" "d"));
  ASSERT_TRUE(watched.waitUntil(showing("The shell is not available over a spy connection.")))
      << SpyScreen(watched.bytes()).row(25);

  // Three times the up arrow: six minutes more on the status line (five if
  // a minute of the visit has passed meanwhile).
  ASSERT_TRUE(watched.type("\x1b[A\x1b[A\x1b[A"));
  ASSERT_TRUE(watched.waitUntil([&](const std::string& bytes) {
    const std::optional<int> minutes = statusMinutes(bytes);
    return minutes && (*minutes == minutesBefore + 6 || *minutes == minutesBefore + 5);
  })) << SpyScreen(watched.bytes()).row(25);
  const int minutesAfter = *statusMinutes(watched.bytes());

  // Ctrl-] detaches; the visit goes on, and a new spy draws it whole.
  ASSERT_TRUE(watched.type("\x1d"));
  ASSERT_TRUE(watched.waitFor(kDetached)) << watched.plain();
  EXPECT_TRUE(spy.child.endWithin(kStepMs).exitedWith(0)) << spy.child.describe();
  Spy again(spyCommand(game.path()));
  ASSERT_TRUE(again.screen.waitUntil(showing(kDepartmentMenu))) << again.screen.plain();
  ASSERT_TRUE(again.screen.waitUntil([&](const std::string& bytes) {
    const std::optional<int> minutes = statusMinutes(bytes);
    return minutes && *minutes >= minutesAfter - 1 && *minutes <= minutesAfter;
  })) << SpyScreen(again.screen.bytes()).row(25);

  // The caller quits; the spy is told, and the socket goes with the door.
  ASSERT_TRUE(caller.type("Q"));
  ASSERT_TRUE(caller.waitFor("Are you sure? ")) << caller.plain();
  ASSERT_TRUE(caller.type("Y"));
  ASSERT_TRUE(again.screen.waitFor(kVisitEnded)) << again.screen.plain();
  EXPECT_TRUE(again.child.endWithin(kStepMs).exitedWith(0)) << again.child.describe();
  EXPECT_TRUE(visit.door.endWithin(kStepMs).exitedWith(0)) << visit.door.describe();
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(game.path() / kSpyName)));

  // The caller saw the chat but nothing of the sysop's side: no shell, no
  // refusal, no stand-by line for the refused shell.
  EXPECT_EQ(caller.plain().find("available"), std::string::npos);
  EXPECT_EQ(caller.plain().find("Sysop using system"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(shellMark));
  EXPECT_EQ(visit.errors(), "");
}

// A spy connection that never reads while the caller pages through a long
// newspaper: the door drops it and the caller's screens keep coming.
TEST(SpyAttach, ASpyThatStopsReadingIsDroppedAndNeverHoldsTheCaller) {
  testing::TempDir game;
  makeGame(game.path(), 0);
  writeStripedPaper(game.path(), 5000);
  SocketCaller visit(game.path());
  ASSERT_TRUE(visit.door.started());
  Connection& caller = visit.caller;
  ASSERT_TRUE(caller.waitFor("(-*-)")) << caller.plain() << visit.errors();

  Descriptor stalledSpy(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const int stalled = stalledSpy.get();
  ASSERT_GE(stalled, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = (game.path() / kSpyName).string();
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  const int small = 4096;
  setsockopt(stalled, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  ASSERT_EQ(connect(stalled, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  ASSERT_TRUE(caller.type("x"));
  ASSERT_TRUE(caller.waitFor("Do you wish to take control of it? ")) << caller.plain();
  ASSERT_TRUE(caller.type("Y"));
  ASSERT_TRUE(caller.waitFor(kDepartmentMenu)) << caller.plain();
  // This year's paper from January: every page answered at once.
  ASSERT_TRUE(caller.type("P"));
  ASSERT_TRUE(caller.waitFor("[T]his year's paper or [L]ast year's? ")) << caller.plain();
  ASSERT_TRUE(caller.type("T"));
  ASSERT_TRUE(caller.waitFor("Starting month [")) << caller.plain();
  ASSERT_TRUE(caller.type("\r"));
  ASSERT_TRUE(caller.waitFor("Item 5000.")) << tail(caller.plain());
  EXPECT_GE(caller.moreAnswered(), 50);

  // Still in the visit: what the stalled spy was sent ends, it was dropped.
  // (Were it not, the status line would keep it reading every second.)
  const long long deadline = monotonicMs() + kStepMs;
  bool dropped = false;
  for (char buffer[65536]; !dropped && monotonicMs() < deadline;) {
    pollfd ready{stalled, POLLIN, 0};
    if (poll(&ready, 1, 1000) == 1) dropped = read(stalled, buffer, sizeof buffer) <= 0;
  }
  stalledSpy.reset();
  EXPECT_TRUE(dropped) << "the spy was never dropped";
  Spy spy(spyCommand(game.path()));
  ASSERT_TRUE(spy.screen.waitUntil(showing("Item 5000."))) << spy.screen.plain();
  ASSERT_TRUE(spy.screen.type("\x1d"));
  EXPECT_TRUE(spy.child.endWithin(kStepMs).exitedWith(0)) << spy.child.describe();

  caller.hangUp();
  EXPECT_TRUE(visit.door.endWithin(kStepMs).exitedWith(0)) << visit.door.describe();
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(game.path() / kSpyName)));
}

TEST(SpyAttach, WithoutAVisitTheSpySaysSoTakesNoLockAndAKilledDoorsSocketIsReplaced) {
  testing::TempDir game;
  makeGame(game.path(), 0);
  const std::set<std::string> before = [&] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(game.path())) names.insert(entry.path().filename());
    return names;
  }();
  ProgramRun idle = testing::runProgram(spyCommand(game.path()), {}, kStepMs);
  EXPECT_EQ(idle.status, 0) << describe(idle);
  EXPECT_EQ(idle.output, kNoVisit + "\n");
  std::set<std::string> after;
  for (const auto& entry : std::filesystem::directory_iterator(game.path())) after.insert(entry.path().filename());
  EXPECT_EQ(after, before);  // no lock file, nothing written

  {
    SocketCaller killed(game.path());
    ASSERT_TRUE(killed.door.started());
    ASSERT_TRUE(killed.caller.waitFor("(-*-)")) << killed.caller.plain() << killed.errors();
    // kill -9: the door's socket stays behind, and nobody answers on it.
    killed.door = Child();
  }
  ASSERT_TRUE(isSocket(game.path() / kSpyName));
  ProgramRun stale = testing::runProgram(spyCommand(game.path()), {}, kStepMs);
  EXPECT_EQ(stale.status, 0) << describe(stale);
  EXPECT_EQ(stale.output, kNoVisit + "\n");

  // The next visit makes it anew, and a spy attaches.
  SocketCaller next(game.path());
  ASSERT_TRUE(next.door.started());
  ASSERT_TRUE(next.caller.waitFor("(-*-)")) << next.caller.plain() << next.errors();
  Spy spy(spyCommand(game.path()));
  ASSERT_TRUE(spy.screen.waitFor("(-*-)")) << spy.screen.plain();

  // Another account cannot attach (the socket is the door's account's own).
  if (geteuid() == 0 && testing::programFound("setpriv")) {
    ASSERT_EQ(chmod(game.path().c_str(), 0755), 0);
    std::vector<std::string> asNobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    for (const std::string& argument : spyCommand(game.path())) asNobody.push_back(argument);
    ProgramRun refused = testing::runProgram(asNobody, {}, kStepMs);
    EXPECT_EQ(refused.status, 1) << describe(refused);
    EXPECT_NE(refused.errors.find("Permission denied"), std::string::npos) << describe(refused);
    EXPECT_EQ(refused.output.find("\x1b["), std::string::npos);  // no screen was sent
  }

  ASSERT_TRUE(spy.screen.type("\x1d"));
  EXPECT_TRUE(spy.child.endWithin(kStepMs).exitedWith(0)) << spy.child.describe();
  next.caller.hangUp();
  EXPECT_TRUE(next.door.endWithin(kStepMs).exitedWith(0)) << next.door.describe();
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(game.path() / kSpyName)));
}

}  // namespace
}  // namespace realm::e2e
