#pragma once
// A program run to its end as a sysop's shell runs it: standard input from
// /dev/null, its output and errors kept, its environment changed as asked.
// The wait is bounded; a program still running then is killed.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "game_directory.hpp"

extern char** environ;

namespace realm::e2e {

struct ProgramRun {
  int status = -1;  // the exit status; 128 + the signal; -1 not started or killed at the bound
  std::string output;
  std::string errors;
};

// Runs `arguments` (the first found on PATH unless it names a path).
// `environment` changes the test's own: "NAME=value" sets NAME, "NAME" alone
// takes it out.
inline ProgramRun runProgram(std::vector<std::string> arguments, const std::vector<std::string>& environment = {},
                             int timeoutMs = 120000) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    bool changed = false;
    for (const std::string& change : environment) {
      const std::string name = change.substr(0, change.find('='));
      changed = changed || variable.rfind(name + "=", 0) == 0;
    }
    if (!changed) variables.push_back(variable);
  }
  for (const std::string& change : environment)
    if (change.find('=') != std::string::npos) variables.push_back(change);

  ProgramRun run;
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) return run;
  if (pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  std::vector<char*> argv, envp;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  if (spawned != 0) {
    ::close(out[0]);
    ::close(err[0]);
    return run;
  }

  const long long deadline = monotonicMs() + timeoutMs;
  pollfd ends[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* kept[2] = {&run.output, &run.errors};
  int open = 2;
  bool late = false;
  while (open > 0 && !late) {
    const long long left = deadline - monotonicMs();
    if (left <= 0 || poll(ends, 2, static_cast<int>(left)) <= 0) {
      late = true;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (ends[i].fd < 0 || ends[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(ends[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        kept[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(ends[i].fd);
        ends[i].fd = -1;
        --open;
      }
    }
  }
  for (pollfd& end : ends)
    if (end.fd >= 0) ::close(end.fd);
  int status = 0;
  if (late) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return run;
  }
  // Both pipes closed: the program has ended or is about to; a program that
  // closed them and runs on is killed at the bound.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  pollfd ended{pidfd, POLLIN, 0};
  const long long left = deadline - monotonicMs();
  if (pidfd < 0 || left <= 0 || poll(&ended, 1, static_cast<int>(left)) != 1) kill(pid, SIGKILL);
  if (pidfd >= 0) ::close(pidfd);
  waitpid(pid, &status, 0);
  if (WIFEXITED(status))
    run.status = WEXITSTATUS(status);
  else if (WIFSIGNALED(status) && WTERMSIG(status) != SIGKILL)
    run.status = 128 + WTERMSIG(status);
  return run;
}

// True when `program` is on PATH.
inline bool programFound(const std::string& program) {
  return runProgram({"sh", "-c", "command -v \"$0\" >/dev/null", program}).status == 0;
}

// What a failed run said, for a test's failure message.
inline std::string describe(const ProgramRun& run) {
  return "status " + std::to_string(run.status) + "\n--- output\n" + run.output + "\n--- errors\n" + run.errors;
}

}  // namespace realm::e2e
