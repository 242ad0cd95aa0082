// The hang-up deadline: a door that is still computing a second after
// SIGTERM or SIGHUP ends there with exit code 0, except in the middle of a
// file write, and gives its terminals their modes back. Each case runs in a
// forked child, since the deadline ends the process.

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>

#include "platform/signals/hangup_signal.hpp"
#include "support/fixture.hpp"
#include "support/child_process.hpp"

namespace realm {
namespace {

// Long enough for the deadline, short enough for a test.
constexpr int kLimitMs = 5000;

[[noreturn]] void computeForEver() {
  volatile unsigned long turns = 0;
  for (;;) turns = turns + 1;
}

void computeFor(std::chrono::milliseconds length) {
  const auto end = std::chrono::steady_clock::now() + length;
  volatile unsigned long turns = 0;
  while (std::chrono::steady_clock::now() < end) turns = turns + 1;
}

TEST(HangupDeadline, ADoorStillComputingEndsWithExitCodeZero) {
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    const auto start = std::chrono::steady_clock::now();
    testing::ChildEnd end = testing::runInChild(
        [signal]() -> int {
          installHangupSignals();
          armHangupDeadline();
          std::raise(signal);
          computeForEver();
        },
        kLimitMs);
    EXPECT_TRUE(end.exitedWith(0)) << testing::describe(end);
    // Not before the key wait has had its second.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  }
}

TEST(HangupDeadline, TheFileThatLivesAsLongAsTheProgramGoesWithIt) {
  for (bool forgotten : {false, true}) {
    SCOPED_TRACE(forgotten ? "forgotten again" : "remembered");
    testing::TempDir dir;
    std::ofstream(dir.path() / "LIVING") << "x";
    testing::ChildEnd end = testing::runInChild(
        [&]() -> int {
          if (chdir(dir.path().c_str()) != 0) return 3;
          installHangupSignals();
          armHangupDeadline();
          removeAtDeadline("LIVING");
          if (forgotten) removeAtDeadline(nullptr);
          std::raise(SIGTERM);
          computeForEver();
        },
        kLimitMs);
    EXPECT_TRUE(end.exitedWith(0)) << testing::describe(end);
    EXPECT_EQ(std::filesystem::exists(dir.path() / "LIVING"), forgotten);
  }
}

TEST(HangupDeadline, WithoutTheDeadlineAHangUpOnlySetsTheFlag) {
  testing::ChildEnd end = testing::runInChild(
      [] {
        installHangupSignals();
        std::raise(SIGTERM);
        computeFor(std::chrono::milliseconds(1500));
        return hangupSignalled() ? 7 : 8;
      },
      kLimitMs);
  EXPECT_TRUE(end.exitedWith(7)) << testing::describe(end);
}

// The deadline passes in the middle of a write section that lasts 1.5 s; an
// inner section ending then does not end the program, the outer one does,
// after the last of its writes.
TEST(HangupDeadline, AFileWriteInProgressIsFinishedFirst) {
  testing::TempDir dir;
  const std::filesystem::path marker = dir.path() / "written";
  testing::ChildEnd end = testing::runInChild(
      [&]() -> int {
        installHangupSignals();
        armHangupDeadline();
        {
          const FileWriteSection outer;
          std::raise(SIGTERM);
          computeFor(std::chrono::milliseconds(1500));
          { const FileWriteSection inner; }
          std::ofstream(marker) << "done";
        }
        computeForEver();
      },
      kLimitMs);
  EXPECT_TRUE(end.exitedWith(0)) << testing::describe(end);
  std::ifstream in(marker);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "done");
}

// A pseudo-terminal put in raw mode and remembered has its own mode back
// after the deadline; one forgotten again is left as it is.
TEST(HangupDeadline, RememberedTerminalsGetTheirModesBack) {
  for (bool forget : {false, true}) {
    SCOPED_TRACE(forget ? "forgotten" : "remembered");
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(slave, 0);
    termios original{};
    ASSERT_EQ(tcgetattr(slave, &original), 0);
    ASSERT_NE(original.c_lflag & ICANON, 0u);  // raw mode will differ

    testing::ChildEnd end = testing::runInChild(
        [&]() -> int {
          termios raw = original;
          cfmakeraw(&raw);
          if (tcsetattr(slave, TCSANOW, &raw) != 0) return 3;
          rememberTerminalMode(slave, original);
          if (forget) forgetTerminalMode(slave);
          installHangupSignals();
          armHangupDeadline();
          std::raise(SIGHUP);
          computeForEver();
        },
        kLimitMs);
    EXPECT_TRUE(end.exitedWith(0)) << testing::describe(end);
    termios after{};
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    const bool restored = after.c_lflag == original.c_lflag && after.c_iflag == original.c_iflag &&
                          after.c_oflag == original.c_oflag && after.c_cflag == original.c_cflag;
    EXPECT_EQ(restored, !forget);
    close(slave);
    close(master);
  }
}

}  // namespace
}  // namespace realm
