#pragma once
// Real peers of the door for the end-to-end tests: child processes on
// pseudo-terminals or pipes, a BBS-like host that hands a TCP connection to
// the door, and the game directory they play in. Every wait is a poll()
// with a time-out; a child still running when its owner goes is killed.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "game_directory.hpp"
#include "world/game_state.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace realm::e2e {

// A child process. `inChild` runs in the child before the program starts
// (descriptors, session); only system calls belong there.
class Child {
 public:
  Child() = default;
  Child(const std::vector<std::string>& arguments, const std::function<void()>& inChild) {
    std::vector<std::string> copy = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copy) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      inChild();
      execvp(argv[0], argv.data());
      _exit(127);
    }
    if (pid_ > 0) pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  }
  Child(Child&& other) noexcept : pid_(other.pid_), pidfd_(other.pidfd_) { other.pid_ = other.pidfd_ = -1; }
  Child& operator=(Child&& other) noexcept {
    std::swap(pid_, other.pid_);
    std::swap(pidfd_, other.pidfd_);
    return *this;
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (pidfd_ >= 0) close(pidfd_);
  }
  bool started() const { return pid_ > 0 && pidfd_ >= 0; }

  // The exit code once the child has ended within `timeoutMs`; otherwise
  // the child is killed and the result is empty.
  std::optional<int> exitWithin(int timeoutMs) {
    if (pid_ <= 0) return std::nullopt;
    pollfd ended{pidfd_, POLLIN, 0};
    const bool done = poll(&ended, 1, timeoutMs) == 1;
    if (!done) kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (!done) return std::nullopt;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int pidfd_ = -1;
};

// A peer the test talks to through one descriptor (a pseudo-terminal's
// master side, a pipe pair, a socket): what it shows is collected, keys are
// typed into it.
class Peer {
 public:
  Peer() = default;
  Peer(int in, int out) : in_(in), out_(out) {}
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;
  ~Peer() { closeAll(); }
  void closeAll() {
    if (out_ >= 0 && out_ != in_) close(out_);
    if (in_ >= 0) close(in_);
    in_ = out_ = -1;
  }
  void set(int in, int out) {
    in_ = in;
    out_ = out;
  }

  // Reads until `text` shows after what was seen before (true), or the
  // peer ends or `timeoutMs` pass without a byte (false). Every "<More>"
  // that shows meanwhile is answered with `moreKey`.
  bool waitFor(const std::string& text, const std::string& moreKey = " ", int timeoutMs = kStepMs) {
    for (;;) {
      answerMore(moreKey);
      std::size_t at = plain_.find(text, seen_);
      if (at != std::string::npos) {
        seen_ = at + text.size();
        return true;
      }
      if (!readSome(timeoutMs)) return false;
    }
  }
  // Reads until `done` holds for everything the peer has shown (true), or
  // the peer ends or `timeoutMs` pass without a byte (false).
  bool waitUntil(const std::function<bool(const std::string& bytes)>& done, int timeoutMs = kStepMs) {
    while (!done(bytes_))
      if (!readSome(timeoutMs)) return false;
    return true;
  }
  // Reads to the end of the peer's output; false when it did not end.
  bool readToEnd(int timeoutMs = kStepMs) {
    while (readSome(timeoutMs)) {
    }
    return ended_;
  }
  void type(const std::string& keys) {
    ASSERT_EQ(write(out_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  const std::string& bytes() const { return bytes_; }
  const std::string& plain() const { return plain_; }
  int moreAnswered() const { return moreAnswered_; }

 private:
  bool readSome(int timeoutMs) {
    if (ended_) return false;
    pollfd ready{in_, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) != 1) return false;
    char buffer[4096];
    ssize_t n = read(in_, buffer, sizeof buffer);
    if (n <= 0) {
      ended_ = true;  // end of file, or EIO once a terminal's other side has gone
      return false;
    }
    bytes_.append(buffer, static_cast<std::size_t>(n));
    plain_ = plainText(bytes_);
    return true;
  }
  void answerMore(const std::string& key) {
    for (std::size_t at; (at = plain_.find("<More>", moreSeen_)) != std::string::npos;) {
      moreSeen_ = at + 6;
      ++moreAnswered_;
      type(key);
    }
  }

  int in_ = -1;
  int out_ = -1;
  bool ended_ = false;
  std::string bytes_;
  std::string plain_;
  std::size_t seen_ = 0;
  std::size_t moreSeen_ = 0;
  int moreAnswered_ = 0;
};

// A program on a new pseudo-terminal, as a terminal window or a telnet
// server runs one: the terminal is its controlling terminal and its
// standard input, output and error.
struct PtyProgram {
  Peer screen;
  Child child;

  explicit PtyProgram(const std::vector<std::string>& arguments) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    fcntl(master, F_SETFD, FD_CLOEXEC);
    std::string slave = ptsname(master);
    child = Child(arguments, [&] {
      setsid();
      int tty = open(slave.c_str(), O_RDWR);  // becomes the controlling terminal
      dup2(tty, 0);
      dup2(tty, 1);
      dup2(tty, 2);
      if (tty > 2) close(tty);
    });
    screen.set(master, master);
  }
};

// The listening side of a BBS on the loopback interface.
class Listener {
 public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 4) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      close(fd_);
      fd_ = -1;
      return;
    }
    port_ = ntohs(address.sin_port);
  }
  ~Listener() {
    if (fd_ >= 0) close(fd_);
  }
  int port() const { return port_; }
  bool listening() const { return fd_ >= 0; }

  // The next caller's connection, inheritable by a door the host starts
  // (no close-on-exec), or -1 when none came within `timeoutMs`.
  int accept(int timeoutMs = kStepMs) {
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) != 1) return -1;
    return ::accept4(fd_, nullptr, nullptr, 0);
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A TCP client of the loopback listener, close-on-exec so no child keeps
// the connection open.
inline int connectTo(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// The door started as a BBS starts a socket door: the caller's connection
// stays open in the door under its own number (named in the DOOR32.SYS),
// standard input is empty and both output streams go to files.
inline Child startSocketDoor(const std::vector<std::string>& arguments, int connection,
                             const std::filesystem::path& standardOutput, const std::filesystem::path& standardError) {
  std::string out = standardOutput.string();
  std::string err = standardError.string();
  return Child(arguments, [&] {
    int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(o, 1);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(e, 2);
    (void)connection;  // inherited as it is
  });
}

}  // namespace realm::e2e
