#pragma once
// What the spy port's tests share: a fresh game directory to stand in,
// a spy's raw connection, and `realmholds --spy` run in a forked child
// with pipes for its input, output and errors.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "door/spy/spy_client.hpp"
#include "door/spy/spy_protocol.hpp"
#include "support/caller_line.hpp"
#include "support/child_process.hpp"
#include "support/fixture.hpp"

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

inline sockaddr_un spyAddress() {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, kSpySocketName, sizeof kSpySocketName);
  return address;
}

// A spy's connection to the spy port in the current directory; -1 when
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
// spy's screen from `shown` and its complaints from `complaints`;
// endDescriptor() is readable once the child has ended. `before` runs in the child first
// (taking another account, say); `input`, when given, is the spy's input
// instead of the typing pipe.
class SpyChild {
 public:
  explicit SpyChild(const std::function<void()>& before = {}, int input = -1) {
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    Descriptor keys(in[0]);
    typing.reset(in[1]);
    if (pipe2(out, O_CLOEXEC) != 0) return;
    shown.reset(out[0]);
    Descriptor screen(out[1]);
    if (pipe2(err, O_CLOEXEC) != 0) return;
    complaints.reset(err[0]);
    Descriptor errors(err[1]);
    child_ = Child::fork([&] {
      // The child's copies of the test's ends (or its input never ends).
      typing.reset();
      shown.reset();
      complaints.reset();
      if (before) before();
      return runSpy(input >= 0 ? input : keys.get(), screen.get(), errors.get());
    });
  }
  SpyChild(const SpyChild&) = delete;
  SpyChild& operator=(const SpyChild&) = delete;

  bool started() const { return child_.started(); }
  int endDescriptor() const { return child_.endDescriptor(); }
  void type(std::string_view keys) const {
    if (keys.empty()) return;
    ASSERT_EQ(write(typing.get(), keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // How the child ended, at most kWaitMs from now.
  ChildEnd end() {
    ended_ = true;
    return child_.endWithin(kWaitMs);
  }
  // -1 once end() has been asked.
  pid_t pid() const { return ended_ ? -1 : child_.pid(); }

  Descriptor typing, shown, complaints;

 private:
  bool ended_ = false;
  Child child_;  // the last member: killed and reaped before the pipes close
};

}  // namespace realm::testing
