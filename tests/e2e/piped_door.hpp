#pragma once
// The door run as a BBS runs it: standard input and output are pipes to
// the caller (or a socket pair handed over as --line=fd:3), standard error
// goes to a file, and the game directory (prepareGame) holds a Config.dor
// of type 7 and the caller's DORINFO1.DEF.
// Every wait is bounded by poll() timeouts; a bound that passes is a failure
// of the door (it hung), never a measure of its speed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game_directory.hpp"

extern char** environ;

namespace realm::e2e {

// How a door ended.
struct DoorEnd {
  bool ended = false;  // false: still running when the bound passed
  bool signalled = false;
  int code = -1;  // exit code, or the signal's number
};

// How the caller reaches the door: its standard input and output on two
// pipes, or one end of a socket pair handed over as "--line=fd:3" (the
// door's standard output then goes to a file beside the errors).
enum class CallerLink { pipes, socket };

class PipedDoor {
 public:
  PipedDoor(const std::filesystem::path& dir, const std::filesystem::path& errors,
            std::vector<std::string> arguments = {kDoorProgram, "1"}, CallerLink link = CallerLink::pipes) {
    if (link == CallerLink::socket) {
      startOnSocket(dir, errors, std::move(arguments));
      return;
    }
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
      ::close(in[0]);
      ::close(in[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    handOverNothingElse(actions, 3);
    spawn(dir, actions, arguments);
    ::close(in[0]);
    ::close(out[1]);
    toDoor_ = in[1];
    fromDoor_ = out[0];
  }
  PipedDoor(const std::filesystem::path& dir, const std::filesystem::path& errors, CallerLink link)
      : PipedDoor(dir, errors, {kDoorProgram, "1"}, link) {}
  ~PipedDoor() {
    closeLine();
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (pidfd_ >= 0) ::close(pidfd_);
  }
  PipedDoor(const PipedDoor&) = delete;
  PipedDoor& operator=(const PipedDoor&) = delete;

  bool started() const { return pid_ > 0 && pidfd_ >= 0; }
  pid_t pid() const { return pid_; }
  int outputDescriptor() const { return fromDoor_; }

  // Reads one chunk of output; false when the door closed its output or
  // nothing came for `timeoutMs`.
  bool readSome(int timeoutMs) {
    if (fromDoor_ < 0) return false;
    pollfd ready{fromDoor_, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) != 1) return false;
    char buffer[4096];
    const ssize_t n = ::read(fromDoor_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  // Reads until `text` appears in the plain output after what an earlier
  // wait found (true), or the output ends or stalls for `timeoutMs`
  // (false). With `stopAfterBytes`, gives up (false) once that much output
  // has arrived in all.
  bool waitFor(const std::string& text, int timeoutMs = 10000, std::size_t stopAfterBytes = std::string::npos) {
    for (;;) {
      const std::string plain = plainText(output_);
      const std::size_t found = plain.find(text, seen_);
      if (found != std::string::npos) {
        seen_ = found + text.size();
        return true;
      }
      if (output_.size() >= stopAfterBytes) return false;
      if (!readSome(timeoutMs)) return false;
    }
  }

  // Writes keys; false when the door no longer reads them.
  bool type(const std::string& keys) {
    if (toDoor_ < 0) return false;
    return ::write(toDoor_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }

  // The caller hangs up: both ends of the line close.
  void closeLine() {
    if (toDoor_ >= 0) ::close(toDoor_);
    if (fromDoor_ >= 0) ::close(fromDoor_);
    toDoor_ = fromDoor_ = -1;
  }

  // The caller stops typing but reads on.
  void closeKeys() {
    if (toDoor_ >= 0) ::close(toDoor_);
    toDoor_ = -1;
  }

  // Reads the rest of the output (while the line is open) and waits for the
  // end, at most `timeoutMs` in all; a door still running then is left
  // running (ended false) for the destructor to kill.
  DoorEnd waitEnd(int timeoutMs) {
    const long long deadline = monotonicMs() + timeoutMs;
    while (fromDoor_ >= 0) {
      const long long left = deadline - monotonicMs();
      if (left <= 0) return {};
      if (!readSome(static_cast<int>(left))) break;
    }
    const long long left = deadline - monotonicMs();
    pollfd ready{pidfd_, POLLIN, 0};
    if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) != 1) return {};
    return reap();
  }

  // Waits at most `timeoutMs` for the end without reading the output, as a
  // caller who has stopped reading does.
  DoorEnd waitEndUnread(int timeoutMs) {
    pollfd ready{pidfd_, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) != 1) return {};
    return reap();
  }

  const std::string& output() const { return output_; }
  std::string plain() const { return plainText(output_); }

 private:
  // A BBS hands the door its line and nothing else: descriptors from
  // `first` on that the test itself was started with (a shell's, ctest's)
  // are not passed on.
  static void handOverNothingElse(posix_spawn_file_actions_t& actions, int first) {
    posix_spawn_file_actions_addclosefrom_np(&actions, first);
  }

  DoorEnd reap() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    DoorEnd end;
    end.ended = true;
    end.signalled = WIFSIGNALED(status);
    end.code = WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status);
    return end;
  }

  void spawn(const std::filesystem::path& dir, posix_spawn_file_actions_t& actions, std::vector<std::string>& arguments) {
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pid_ > 0) pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  }

  void startOnSocket(const std::filesystem::path& dir, const std::filesystem::path& errors,
                     std::vector<std::string> arguments) {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return;
    arguments.insert(arguments.begin() + 1, "--line=fd:3");
    const std::string output = errors.string() + ".out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, pair[1], 3);
    handOverNothingElse(actions, 4);
    spawn(dir, actions, arguments);
    ::close(pair[1]);
    toDoor_ = fromDoor_ = pair[0];
  }

  pid_t pid_ = -1;
  int pidfd_ = -1;
  int toDoor_ = -1;
  int fromDoor_ = -1;
  std::string output_;
  std::size_t seen_ = 0;
};

// One step of a scripted visit: wait for the prompt, then type.
struct VisitStep {
  const char* prompt;
  const char* keys;
};

// A new caller passes the title, takes the nation offered and waits at the
// department menu. True when the visit went so far.
inline bool reachDepartmentMenu(PipedDoor& door) {
  if (!door.started() || !door.waitFor("(-*-)") || !door.type("x")) return false;
  if (!door.waitFor("Do you wish to take control of it? ") || !door.type("Y")) return false;
  return door.waitFor("W,?] ");
}

// Warms a game up: Mary Jones takes her nation and the day's maintenance
// runs, so later visits of the day write nothing unless they quit. True
// when the visit went as planned.
inline bool warmUp(const std::filesystem::path& dir, const std::filesystem::path& errors) {
  prepareGame(dir);
  PipedDoor door(dir, errors);
  if (!reachDepartmentMenu(door)) return false;
  if (!door.type("Q") || !door.waitFor("sure? ") || !door.type("Y")) return false;
  const DoorEnd end = door.waitEnd(10000);
  return end.ended && !end.signalled && end.code == 0;
}

}  // namespace realm::e2e
