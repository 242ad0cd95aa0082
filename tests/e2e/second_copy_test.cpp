#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>

#include "game_directory.hpp"
#include "piped_door.hpp"
#include "platform/visit_lock.hpp"
#include "support/fixture.hpp"

extern char** environ;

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
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::string program = e2e::kDoorProgram;
  char local[] = "/L";
  char* argv[] = {program.data(), local, nullptr};
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -2;
  int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  pollfd ready{pidfd, POLLIN, 0};
  bool ended = pidfd >= 0 && poll(&ready, 1, timeoutMs) == 1;
  if (!ended) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  if (pidfd >= 0) close(pidfd);
  if (!ended) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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
  testing::TempDir scratch;
  e2e::prepareGame(game.path());
  auto lock = VisitLock::tryAcquire(game.path());
  ASSERT_TRUE(lock.has_value());
  e2e::PipedDoor door(game.path(), scratch.path() / "errors");
  ASSERT_TRUE(door.started());
  ASSERT_TRUE(door.waitFor("please try again later.")) << door.plain();
  EXPECT_FALSE(door.waitEndUnread(0).ended);  // still there, waiting
  door.type("x");
  const e2e::DoorEnd end = door.waitEnd(5000);
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(end.code, 0);
}

}  // namespace
}  // namespace realm
