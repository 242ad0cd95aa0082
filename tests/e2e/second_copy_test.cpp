#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>

#include "platform/files/visit_lock.hpp"
#include "support/fixture.hpp"
#include "visit_steps.hpp"

namespace realm {
namespace {

using e2e::fileText;

// Every file but the visit log, which records the second copy's run.
std::map<std::string, std::string> directoryContents(const std::filesystem::path& dir) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename() != "REALMHLD.LOG") contents[entry.path().filename().string()] = fileText(entry.path());
  return contents;
}

// Runs the door in `dir` with nothing on standard input and both output
// streams into `outputFile`; returns its exit status, or -1 when it had to
// be killed after `timeoutMs`.
int runDoor(const std::filesystem::path& dir, const std::filesystem::path& outputFile, int timeoutMs) {
  const testing::Descriptor output(open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (output.get() < 0) return -2;
  testing::Child door({.arguments = {e2e::kDoorProgram, "/L"},
                       .directory = dir,
                       .descriptors = {{1, output.get()}, {2, output.get()}}});
  if (!door.started()) return -2;
  return door.endWithin(timeoutMs).status();
}

TEST(SecondCopy, EndsAtOnceWithOneLineAndTouchesNoGameFile) {
  testing::TempDir game;
  testing::TempDir scratch;
  writeNewGame(game.path(), 7);
  auto lock = VisitLock::tryAcquire(game.path());  // a visit in progress
  ASSERT_TRUE(lock.has_value());
  auto before = directoryContents(game.path());

  std::filesystem::path output = scratch.path() / "output";
  EXPECT_EQ(runDoor(game.path(), output, 10000), 0);

  EXPECT_EQ(directoryContents(game.path()), before);
  EXPECT_NE(fileText(game.path() / "REALMHLD.LOG").find("  (no caller)  no nation  busy  0 min\n"), std::string::npos);
  std::string said = fileText(output);
  std::size_t lines = 0;
  std::size_t start = 0;
  while (start < said.size()) {
    std::size_t end = said.find('\n', start);
    if (end == std::string::npos) end = said.size();
    std::string line = said.substr(start, end - start);
    if (line.find_first_not_of("\r ") != std::string::npos) ++lines;
    start = end + 1;
  }
  EXPECT_EQ(lines, 1u) << said;
}

// A second caller on the BBS's line is shown the busy line and the door
// waits for a key before it leaves, so the BBS does not clear it away.
TEST(SecondCopy, TheBusyLineWaitsForTheCallersKey) {
  testing::TempDir game;
  e2e::prepareGame(game.path());
  auto lock = VisitLock::tryAcquire(game.path());
  ASSERT_TRUE(lock.has_value());
  e2e::DoorVisit visit = e2e::startDoor(game.path());
  ASSERT_TRUE(visit.started());
  ASSERT_TRUE(visit.caller().waitFor("please try again later.")) << visit.describe();
  EXPECT_TRUE(visit.door().running());  // still there, waiting
  visit.caller().type("x");
  const e2e::ChildEnd end = visit.end(5000);
  EXPECT_TRUE(end.ended) << visit.describe();
  EXPECT_EQ(end.status(), 0) << visit.describe();
  // The log's line names the drop file's node and caller, read as a visit
  // reads them.
  const std::string log = fileText(game.path() / "REALMHLD.LOG");
  EXPECT_NE(log.find("  node 1  MARY JONES  no nation  busy  0 min\n"), std::string::npos) << log;
}

// On a terminal a BBS hands over as standard input and output, the one key
// ends the wait: no Enter is needed. The test keeps its own copy of the
// terminal, so whatever the door left unread is still there to be read
// after it ended, and the terminal's mode is seen as the door left it.
TEST(SecondCopy, OnATerminalOneKeyWithoutEnterEndsTheBusyLine) {
  testing::TempDir game;
  e2e::prepareGame(game.path());
  auto lock = VisitLock::tryAcquire(game.path());
  ASSERT_TRUE(lock.has_value());
  testing::CallerLine line = testing::CallerLine::pty(testing::PtyUse::standardIoOnly);
  const int terminal = line.programEnd();
  ASSERT_GE(terminal, 0);
  termios before{};
  ASSERT_EQ(tcgetattr(terminal, &before), 0);
  testing::ChildSetup setup{.arguments = {e2e::kDoorProgram, "1"}, .directory = game.path()};
  line.handTo(setup);
  testing::Child door(setup);
  ASSERT_TRUE(door.started());
  ASSERT_TRUE(line.caller.waitFor("please try again later.")) << door.describe();
  line.caller.type("x");
  ASSERT_TRUE(door.endWithin(testing::kStepMs).exitedWith(0)) << door.describe();

  termios after{};
  ASSERT_EQ(tcgetattr(terminal, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);  // its own mode given back
  // The key was the door's: nothing of it waits unread on the terminal.
  termios drain = after;
  drain.c_lflag &= static_cast<tcflag_t>(~ICANON);
  drain.c_cc[VMIN] = 0;
  drain.c_cc[VTIME] = 0;
  ASSERT_EQ(tcsetattr(terminal, TCSANOW, &drain), 0);
  char left[16];
  EXPECT_EQ(::read(terminal, left, sizeof left), 0);
}

}  // namespace
}  // namespace realm
