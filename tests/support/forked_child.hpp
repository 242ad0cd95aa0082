#pragma once
// A piece of a test run in a forked child: a call that would hang, or that
// ends the process, fails the test instead of stopping the test program.

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace realm::testing {

// How the child ended: its exit code, or the signal that killed it, or
// neither when it was still running at the limit (it is then killed).
struct ChildEnd {
  bool ended = false;
  bool exited = false;
  int code = -1;
  int signal = 0;
  bool exitedWith(int expected) const { return ended && exited && code == expected; }
};

// For failure messages.
inline std::string describe(const ChildEnd& end) {
  if (!end.ended) return "still running at the limit";
  if (end.exited) return "exited with " + std::to_string(end.code);
  return "killed by signal " + std::to_string(end.signal);
}

inline constexpr int kChildThrew = 125;

// Waits at most `limitMs` for the child `pid` to end; kills it when it is
// still running then.
inline ChildEnd waitForChild(pid_t pid, int limitMs) {
  ChildEnd end;
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  pollfd gone{pidfd, POLLIN, 0};
  end.ended = pidfd >= 0 && poll(&gone, 1, limitMs) == 1;
  if (pidfd >= 0) close(pidfd);
  if (!end.ended) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  if (end.ended) {
    end.exited = WIFEXITED(status);
    end.code = end.exited ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  return end;
}

// Runs `body` in a child process, whose exit code is body's result
// (kChildThrew when it throws), and waits at most `limitMs` for it.
inline ChildEnd runInChild(const std::function<int()>& body, int limitMs) {
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    int code = kChildThrew;
    try {
      code = body();
    } catch (...) {
    }
    _exit(code);
  }
  return waitForChild(pid, limitMs);
}

}  // namespace realm::testing
