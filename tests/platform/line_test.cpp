/*
 * Runs lines over real kernel objects (socket pairs, pipes and pseudo-terminals) and checks the
 * conversions between speeds and baud codes. In most tests one end goes to the line and the test
 * plays the other side, writing what a caller would type and reading what the door sent. The
 * helpers wait with poll and a limit, so a line that delivers nothing gives a failed comparison
 * instead of a hang. The small structs own their descriptors and close them at the end of the
 * test.
 */
#include "platform/line.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace realm {
namespace {

// The zero timeout makes poll answer at once. A hang-up counts as readable too, because poll
// reports it without being asked.
bool readable(int fd) {
  pollfd ready{fd, POLLIN, 0};
  return poll(&ready, 1, 0) == 1;
}

// Reads what has arrived, waiting at most a second for the first byte.
std::string readSome(int fd) {
  pollfd ready{fd, POLLIN, 0};
  if (poll(&ready, 1, 1000) != 1) return {};
  char buffer[256];
  ssize_t n = read(fd, buffer, sizeof buffer);
  // End of file and a read error give the same empty string as a timeout.
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// Waits at most a second until the line has a byte.
bool arrives(Line& line) {
  // A hundred rounds of 10 ms make up the second. Should waitDescriptor give -1, poll skips that
  // entry and the round is just a pause.
  for (int i = 0; i < 100 && !line.dataReady(); ++i) {
    pollfd ready{line.waitDescriptor(), POLLIN, 0};
    poll(&ready, 1, 10);
  }
  return line.dataReady();
}

// An end that is -1 is not open. A test that closes an end itself must set it to -1, or the
// destructor would close that number again, perhaps after it was reused.
struct SocketPair {
  int door = -1, caller = -1;
  SocketPair() {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0) {
      door = fds[0];
      caller = fds[1];
    }
  }
  ~SocketPair() {
    if (door >= 0) close(door);
    if (caller >= 0) close(caller);
  }
};

struct PseudoTerminal {
  int master = -1, slave = -1;
  std::string slaveName;
  PseudoTerminal() {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The slave side can be opened only after grantpt and unlockpt. On failure it stays -1, which
    // the tests check before going on.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slaveName = ptsname(master);
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~PseudoTerminal() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
};

TEST(BaudCode, LineControlBytesOfTheSpeeds) {
  struct Case {
    int speed;
    std::uint8_t code;
    int setTo;
  } cases[] = {
      {300, 0x43, 300},   {1200, 0x83, 1200}, {2400, 0xA3, 2400},
      {4800, 0xC3, 4800}, {9600, 0xE3, 9600}, {19200, 0x03, 19200},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(baudCode(c.speed), c.code) << c.speed;
    EXPECT_EQ(speedOfBaudCode(c.code), c.setTo) << c.speed;
  }
}

TEST(BaudCode, IntendedEveryOtherSpeedSharesTheCodeOf19200) {
  for (int speed : {38400, 0, 14400, 115200}) {
    EXPECT_EQ(baudCode(speed), 0x03) << speed;
    // The round trip loses the speed: 38400 gives 0x03, and 0x03 gives 19200.
    EXPECT_EQ(speedOfBaudCode(baudCode(speed)), 19200) << speed;
  }
}

TEST(DescriptorLine, OutputIsHeldUntilFlushed) {
  // With SIGPIPE ignored, writing to a closed peer returns an error instead of ending the test
  // process.
  std::signal(SIGPIPE, SIG_IGN);
  SocketPair pair;
  auto line = makeDescriptorLine(pair.door);
  ASSERT_TRUE(line->open());
  for (char c : std::string("hello")) line->send(std::string_view(&c, 1));
  EXPECT_FALSE(readable(pair.caller));
  line->flush();
  EXPECT_EQ(readSome(pair.caller), "hello");
}

TEST(DescriptorLine, ReceivingNeverWaits) {
  SocketPair pair;
  auto line = makeDescriptorLine(pair.door);
  ASSERT_TRUE(line->open());
  EXPECT_FALSE(line->dataReady());
  EXPECT_EQ(line->receive(), std::nullopt);
  ASSERT_EQ(write(pair.caller, "xy", 2), 2);
  ASSERT_TRUE(arrives(*line));
  EXPECT_EQ(line->receive(), 'x');
  EXPECT_EQ(line->receive(), 'y');
  EXPECT_EQ(line->receive(), std::nullopt);
  EXPECT_FALSE(line->carrierLost());
}

TEST(DescriptorLine, CarrierIsLostWhenTheCallerHangsUp) {
  SocketPair pair;
  auto line = makeDescriptorLine(pair.door);
  ASSERT_TRUE(line->open());
  EXPECT_FALSE(line->carrierLost());
  close(pair.caller);
  pair.caller = -1;
  EXPECT_TRUE(line->carrierLost());
  EXPECT_EQ(line->waitDescriptor(), -1);  // nothing left to wait on
}

TEST(DescriptorLine, CarrierIsLostWhenOutputCannotBeDelivered) {
  std::signal(SIGPIPE, SIG_IGN);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The writing end of this pipe stays open, so the input shows no end of file and the loss must
  // come from the output.
  int input[2];
  ASSERT_EQ(pipe(input), 0);
  close(fds[0]);  // the reader of the door's output is gone
  // A line over two pipes, as a BBS hands standard input and output over.
  int savedIn = dup(0), savedOut = dup(1);
  dup2(input[0], 0);
  dup2(fds[1], 1);
  auto line = makeStandardLine();
  ASSERT_TRUE(line->open());
  line->send("lost");
  line->flush();
  // The answer is kept and checked only after descriptors 0 and 1 are put back, so a failure
  // message reaches the real output.
  const bool lost = line->carrierLost();
  dup2(savedIn, 0);
  dup2(savedOut, 1);
  close(savedIn);
  close(savedOut);
  close(input[0]);
  close(input[1]);
  close(fds[1]);
  EXPECT_TRUE(lost);
}

TEST(DescriptorLine, ATerminalIsRawForTheVisitAndRestoredAfter) {
  PseudoTerminal pty;
  ASSERT_GE(pty.slave, 0);
  termios before{};
  ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
  // Echo must be on at the start, or finding it off during the visit would prove nothing.
  ASSERT_NE(before.c_lflag & ECHO, 0u);
  auto line = makeDescriptorLine(pty.slave);
  ASSERT_TRUE(line->open());
  termios during{};
  tcgetattr(pty.slave, &during);
  EXPECT_EQ(during.c_lflag & (ECHO | ICANON | ISIG), 0u);
  EXPECT_EQ(during.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  // A key arrives at once, unechoed, with no line end needed.
  ASSERT_EQ(write(pty.master, "k", 1), 1);
  ASSERT_TRUE(arrives(*line));
  EXPECT_EQ(line->receive(), 'k');
  line->send("\r\n");
  line->flush();
  EXPECT_EQ(readSome(pty.master), "\r\n");  // no echo of "k", no translation
  // The line object still exists when the mode is compared, so close itself must restore it, not
  // the destructor.
  line->close();
  termios after{};
  tcgetattr(pty.slave, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

TEST(DescriptorLine, ATerminalHangUpIsALostCarrier) {
  PseudoTerminal pty;
  ASSERT_GE(pty.slave, 0);
  auto line = makeDescriptorLine(pty.slave);
  ASSERT_TRUE(line->open());
  // Closing the master is what hangs up the slave side.
  close(pty.master);
  pty.master = -1;
  EXPECT_TRUE(line->carrierLost());
}

TEST(DeviceLine, OpensTheDeviceAtTheLineSpeed) {
  PseudoTerminal pty;
  ASSERT_GE(pty.slave, 0);
  auto line = makeDeviceLine(pty.slaveName);
  ASSERT_TRUE(line->open());
  line->setSpeed(2400);
  termios mode{};
  // The line opened the device by name, yet its mode shows through this descriptor, since the
  // settings belong to the terminal and not to a descriptor.
  ASSERT_EQ(tcgetattr(pty.slave, &mode), 0);
  EXPECT_EQ(cfgetospeed(&mode), static_cast<speed_t>(B2400));
  // Only CS8 may remain of these bits: eight data bits, no parity, one stop bit.
  EXPECT_EQ(mode.c_cflag & (CSIZE | PARENB | CSTOPB), static_cast<tcflag_t>(CS8));
  line->send("ok");
  line->flush();
  EXPECT_EQ(readSome(pty.master), "ok");
}

TEST(DeviceLine, AMissingDeviceDoesNotOpenAndHasNoCarrier) {
  auto line = makeDeviceLine("/dev/no-such-serial-line");
  EXPECT_FALSE(line->open());
  EXPECT_TRUE(line->carrierLost());
}

TEST(DescriptorLine, ATcpSocketIsToldFromOthers) {
  SocketPair pair;
  EXPECT_FALSE(isTcpSocket(pair.door));
  // An unconnected socket is enough, and it is a stream like the pair above, so the stream type
  // alone cannot decide.
  int tcp = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(tcp, 0);
  EXPECT_TRUE(isTcpSocket(tcp));
  close(tcp);
}

}  // namespace
}  // namespace realm
