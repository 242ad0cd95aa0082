/*
 * Tests the sysop's terminal on a pseudo-terminal: the slave side serves as both its input and
 * output, while the test types and reads on the master side. Taking over must come first, since it
 * switches the terminal to raw mode and show sends nothing before it.
 */
#include "platform/pc/sysop_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace realm {
namespace {

struct PseudoTerminal {
  int master = -1, slave = -1;
  PseudoTerminal() {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~PseudoTerminal() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
  // Collects output until 200 ms pass in silence, as one screen may arrive in several pieces. An
  // empty result therefore means that nothing came in that time.
  std::string readAll() {
    std::string out;
    pollfd ready{master, POLLIN, 0};
    while (poll(&ready, 1, 200) == 1) {
      char buffer[4096];
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }
};

TEST(SysopTerminal, RawWhileTakenOverAndItsOwnModeAfter) {
  PseudoTerminal pty;
  ASSERT_GE(pty.slave, 0);
  termios before{};
  ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
  {
    SysopTerminal sysop(pty.slave, pty.slave);
    EXPECT_TRUE(isSysopTerminal(pty.slave, pty.slave));
    sysop.takeOver();
    termios during{};
    tcgetattr(pty.slave, &during);
    EXPECT_EQ(during.c_lflag & (ECHO | ICANON | ISIG), 0u);
    sysop.giveBack();
    termios after{};
    tcgetattr(pty.slave, &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    // Taken over once more so that the check after the block depends on the destructor alone.
    sysop.takeOver();
  }  // and given back when it goes
  termios atEnd{};
  tcgetattr(pty.slave, &atEnd);
  EXPECT_EQ(atEnd.c_lflag, before.c_lflag);
}

TEST(SysopTerminal, KeysArriveAsPcKeys) {
  PseudoTerminal pty;
  ASSERT_GE(pty.slave, 0);
  SysopTerminal sysop(pty.slave, pty.slave);
  sysop.takeOver();
  EXPECT_FALSE(sysop.keyPressed());
  // The literal is split because a hex escape would otherwise swallow the c or a after it. Up
  // arrow gives 0 and 72, Alt-C 0 and 46, DEL 8, and the letter itself: six codes, the count at
  // which the loop stops.
  const std::string typed = "\x1b[A\x1b" "c\x7f" "a";
  ASSERT_EQ(write(pty.master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  std::vector<int> codes;
  for (int i = 0; i < 100 && codes.size() < 6; ++i) {
    if (sysop.keyPressed()) {
      codes.push_back(sysop.readKey());
    } else {
      pollfd ready{pty.slave, POLLIN, 0};
      poll(&ready, 1, 10);
    }
  }
  EXPECT_EQ(codes, (std::vector<int>{0, 72, 0, 46, 8, 'a'}));
}

TEST(SysopTerminal, ShowsTheScreenModel) {
  PseudoTerminal pty;
  ASSERT_GE(pty.slave, 0);
  SysopTerminal sysop(pty.slave, pty.slave);
  LocalScreen screen;
  screen.writeText("Realmholds");
  sysop.show(screen);  // not taken over: nothing
  sysop.takeOver();
  sysop.show(screen);
  const std::string shown = pty.readAll();
  EXPECT_EQ(shown.substr(0, std::string(ScreenMirror::kTakeOver).size()), ScreenMirror::kTakeOver);
  EXPECT_NE(shown.find("Realmholds"), std::string::npos);
  // The screen has not changed since the last show, so there is no difference to send.
  sysop.show(screen);
  EXPECT_EQ(pty.readAll(), "");
}

}  // namespace
}  // namespace realm
