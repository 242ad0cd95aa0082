#pragma once
// A door run as a BBS runs it, with the caller on a descriptor the test
// holds the other end of: a socket pair or a pseudo-terminal.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "game_directory.hpp"

extern char** environ;

namespace realm::e2e {

// The door as a child process. `callerFd` is the door's end of the
// caller's line; it is given to the child as `childFd` (0 and 1 together
// when childFd is 0) and closed in the test. Standard output and error go
// to files. The child is killed if the test leaves before it has ended.
class DoorProcess {
 public:
  DoorProcess(const std::filesystem::path& dir, std::vector<std::string> arguments, int callerFd, int childFd,
              const std::filesystem::path& outputFile, const std::filesystem::path& errorFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (childFd == 0) {
      posix_spawn_file_actions_adddup2(&actions, callerFd, 0);
      posix_spawn_file_actions_adddup2(&actions, callerFd, 1);
    } else {
      posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
      posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      posix_spawn_file_actions_adddup2(&actions, callerFd, childFd);
    }
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pid_ > 0) pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  }
  ~DoorProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (pidfd_ >= 0) close(pidfd_);
  }
  DoorProcess(const DoorProcess&) = delete;
  DoorProcess& operator=(const DoorProcess&) = delete;

  bool started() const { return pid_ > 0 && pidfd_ >= 0; }
  pid_t pid() const { return pid_; }

  // Waits at most `timeoutMs` for the door to end: its exit code, or -1
  // when it is still running (then it is killed).
  int waitForExit(int timeoutMs) {
    pollfd ready{pidfd_, POLLIN, 0};
    const bool ended = poll(&ready, 1, timeoutMs) == 1;
    if (!ended) kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (!ended) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int pidfd_ = -1;
};

// The test's end of the caller's line.
class CallerEnd {
 public:
  explicit CallerEnd(int fd) : fd_(fd) {}
  ~CallerEnd() { hangUp(); }
  CallerEnd(const CallerEnd&) = delete;
  CallerEnd& operator=(const CallerEnd&) = delete;

  // Reads until `text` has appeared in the plain output (true), or the
  // line closes or `timeoutMs` pass without a byte (false).
  bool waitFor(const std::string& text, int timeoutMs = 20000) {
    while (plain().find(text, seen_) == std::string::npos) {
      pollfd ready{fd_, POLLIN, 0};
      if (poll(&ready, 1, timeoutMs) != 1) return false;
      char buffer[4096];
      ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) return false;
      output_.append(buffer, static_cast<std::size_t>(n));
    }
    seen_ = plain().find(text, seen_) + text.size();
    return true;
  }
  bool type(const std::string& keys) {
    return write(fd_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }
  void hangUp() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  const std::string& output() const { return output_; }
  // The output without colour sequences and carriage returns.
  std::string plain() const {
    static const std::regex kEscape("\x1b\\[[0-9;]*[A-Za-z]|\r");
    return std::regex_replace(output_, kEscape, "");
  }

 private:
  int fd_;
  std::string output_;
  std::size_t seen_ = 0;
};

}  // namespace realm::e2e
