#pragma once
// What the sysop console's tests share: a fresh game directory to stand in,
// a spy's raw connection, and `realmholds --spy` run in a child process
// with pipes for its input, output and errors.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "door/spy/spy_client.hpp"
#include "door/spy/spy_protocol.hpp"
#include "support/fixture.hpp"
#include "support/forked_child.hpp"

namespace realm::testing {

// Every wait in these tests ends by this.
inline constexpr int kWaitMs = 5000;

// Runs each test in a fresh directory, as the door runs in its game's.
class InGameDirectory : public ::testing::Test {
 protected:
  InGameDirectory() { std::filesystem::current_path(dir_.path()); }
  ~InGameDirectory() override { std::filesystem::current_path(before_); }

 private:
  std::filesystem::path before_ = std::filesystem::current_path();
  TempDir dir_;
};

// A descriptor closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      reset(other.fd_);
      other.fd_ = -1;
    }
    return *this;
  }
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

inline sockaddr_un spyAddress() {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, kSpySocketName, sizeof kSpySocketName);
  return address;
}

// A spy's connection to the console in the current directory; -1 when
// none could be made.
inline Descriptor connectSpy() {
  Descriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const sockaddr_un address = spyAddress();
  if (connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) fd.reset();
  return fd;
}

// A socket bound to kSpySocketName, listening or not.
inline Descriptor bindSpyName(bool listening) {
  Descriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const sockaddr_un address = spyAddress();
  if (bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      (listening && listen(fd.get(), 4) != 0))
    fd.reset();
  return fd;
}

// Reads until `done` says so or the connection ends; at most kWaitMs for
// each piece.
inline std::string readUntil(int fd, const std::function<bool(const std::string&)>& done) {
  std::string got;
  while (!done(got)) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, kWaitMs) != 1) break;
    char buffer[65536];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

inline std::string readUntilText(int fd, std::string_view text) {
  return readUntil(fd, [&](const std::string& got) { return got.find(text) != std::string::npos; });
}

inline std::string readToEnd(int fd) {
  return readUntil(fd, [](const std::string&) { return false; });
}

// runSpy in a forked child: the test types into `typing` and reads the
// spy's screen from `shown` and its complaints from `complaints`. `before`
// runs in the child first (taking another account, say).
class SpyChild {
 public:
  explicit SpyChild(const std::function<void()>& before = {}, int input = -1) {
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(in[1]);  // or the input never ends
      close(out[0]);
      close(err[0]);
      if (before) before();
      _exit(runSpy(input >= 0 ? input : in[0], out[1], err[1]));
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    typing.reset(in[1]);
    shown.reset(out[0]);
    complaints.reset(err[0]);
    pidfd.reset(static_cast<int>(syscall(SYS_pidfd_open, pid_, 0)));
  }
  ~SpyChild() {
    if (pid_ > 0) waitForChild(pid_, 0);
  }
  SpyChild(const SpyChild&) = delete;
  SpyChild& operator=(const SpyChild&) = delete;

  bool started() const { return pid_ > 0 && pidfd.get() >= 0; }
  void type(std::string_view keys) const {
    ASSERT_EQ(write(typing.get(), keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // How the child ended, at most kWaitMs from now.
  ChildEnd end() {
    const ChildEnd end = waitForChild(pid_, kWaitMs);
    pid_ = -1;
    return end;
  }
  pid_t pid() const { return pid_; }

  Descriptor typing, shown, complaints, pidfd;

 private:
  pid_t pid_ = -1;
};

}  // namespace realm::testing
