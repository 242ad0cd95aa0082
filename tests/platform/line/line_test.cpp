#include "platform/line/line.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "line_peers.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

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
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// Waits at most a second until the line has a byte.
bool arrives(Line& line) {
  for (int i = 0; i < 100 && !line.dataReady(); ++i) {
    pollfd ready{line.waitDescriptor(), POLLIN, 0};
    poll(&ready, 1, 10);
  }
  return line.dataReady();
}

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
    EXPECT_EQ(speedOfBaudCode(baudCode(speed)), 19200) << speed;
  }
}

TEST(DescriptorLine, OutputIsHeldUntilFlushed) {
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

// Keys typed just before a hang-up: on a socket or terminal the carrier is
// gone at once, as a modem's is whatever its buffer holds; on a pipe, the
// end of the caller's typing, the keys still count and its end of file
// ends the line. A closed reader of the output pipe is a caller gone.
TEST(DescriptorLine, AHangUpAfterKeysTypedAheadIsNoticedAtOnce) {
  {
    SocketPair pair;
    auto line = makeDescriptorLine(pair.door);
    ASSERT_TRUE(line->open());
    ASSERT_EQ(write(pair.caller, "keys", 4), 4);
    close(pair.caller);
    pair.caller = -1;
    EXPECT_TRUE(line->carrierLost());
  }
  {
    // A TCP caller's close is first only the end of what it sends.
    TcpPair pair;
    ASSERT_GE(pair.door, 0);
    auto line = makeDescriptorLine(pair.door);
    ASSERT_TRUE(line->open());
    ASSERT_EQ(write(pair.caller, "keys", 4), 4);
    close(pair.caller);
    pair.caller = -1;
    pollfd closed{pair.door, POLLRDHUP, 0};
    ASSERT_EQ(poll(&closed, 1, 5000), 1);
    EXPECT_TRUE(line->carrierLost());
  }
  {
    PseudoTerminal pty;
    auto line = makeDescriptorLine(pty.slave);
    ASSERT_TRUE(line->open());
    ASSERT_EQ(write(pty.master, "keys", 4), 4);
    close(pty.master);
    pty.master = -1;
    EXPECT_TRUE(line->carrierLost());
  }
  int input[2], output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  int savedIn = dup(0), savedOut = dup(1);
  dup2(input[0], 0);
  dup2(output[1], 1);
  auto line = makeStandardLine();
  const bool opened = line->open();
  const bool typed = write(input[1], "ok", 2) == 2;
  close(input[1]);
  const bool lostWithKeysWaiting = line->carrierLost();
  line->close();
  auto again = makeStandardLine();
  const bool reopened = again->open();
  close(output[0]);  // the reader of the door's output is gone
  const bool lostWithoutWriting = again->carrierLost();
  dup2(savedIn, 0);
  dup2(savedOut, 1);
  for (int fd : {savedIn, savedOut, input[0], output[1]}) close(fd);
  EXPECT_TRUE(opened && typed && reopened);
  // The end of the input pipe is the caller gone, whatever is still in it.
  EXPECT_TRUE(lostWithKeysWaiting);
  EXPECT_TRUE(lostWithoutWriting);
}

TEST(DescriptorLine, CarrierIsLostWhenOutputCannotBeDelivered) {
  std::signal(SIGPIPE, SIG_IGN);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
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
  ASSERT_EQ(tcgetattr(pty.slave, &mode), 0);
  EXPECT_EQ(cfgetospeed(&mode), static_cast<speed_t>(B2400));
  EXPECT_EQ(mode.c_cflag & (CSIZE | PARENB | CSTOPB), static_cast<tcflag_t>(CS8));
  line->send("ok");
  line->flush();
  EXPECT_EQ(readSome(pty.master), "ok");
}

// The device's speed as it stands.
speed_t deviceSpeed(int fd) {
  termios mode{};
  if (tcgetattr(fd, &mode) != 0) return B0;
  return cfgetospeed(&mode);
}

void setDeviceSpeed(int fd, speed_t speed) {
  termios mode{};
  ASSERT_EQ(tcgetattr(fd, &mode), 0);
  cfsetispeed(&mode, speed);
  cfsetospeed(&mode, speed);
  ASSERT_EQ(tcsetattr(fd, TCSANOW, &mode), 0);
}

TEST(DeviceLine, MendedOnlyASpeedOfTheTableChangesTheDevicesSpeed) {
  struct Case {
    int speed;       // as the drop file gives it
    speed_t device;  // the device's speed afterwards, from 115200
  } cases[] = {
      {300, B300},      {1200, B1200},     {2400, B2400}, {4800, B4800},
      {9600, B9600},    {19200, B19200},   // the table's own speeds
      {0, B115200},                        // no speed (DORINFO's 38400 reads so)
      {32767, B115200},                    // DOOR.SYS and DOOR32.SYS cap faster lines at this
      {14400, B115200}, {-27136, B115200}, // speeds the table does not have
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    PseudoTerminal pty;
    ASSERT_GE(pty.slave, 0);
    setDeviceSpeed(pty.slave, B115200);
    auto line = makeDeviceLine(pty.slaveName);
    ASSERT_TRUE(line->open());
    line->setSpeed(c.speed);
    EXPECT_EQ(deviceSpeed(pty.slave), c.device);
    termios mode{};
    ASSERT_EQ(tcgetattr(pty.slave, &mode), 0);
    EXPECT_EQ(mode.c_cflag & (CSIZE | PARENB | CSTOPB), static_cast<tcflag_t>(CS8));  // 8N1 whatever the speed
    line->close();
  }
}

TEST(DeviceLine, HardwareFlowControlIsSetForTheVisitAndTheDevicesOwnComesBack) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    PseudoTerminal pty;
    ASSERT_GE(pty.slave, 0);
    termios before{};
    ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
    before.c_cflag = on ? (before.c_cflag & ~CRTSCTS) : (before.c_cflag | CRTSCTS);
    ASSERT_EQ(tcsetattr(pty.slave, TCSANOW, &before), 0);
    auto line = makeDeviceLine(pty.slaveName);
    ASSERT_TRUE(line->open());
    line->setHardwareFlowControl(on);
    termios during{};
    ASSERT_EQ(tcgetattr(pty.slave, &during), 0);
    EXPECT_EQ((during.c_cflag & CRTSCTS) != 0, on);
    line->close();
    termios after{};
    ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
    EXPECT_EQ((after.c_cflag & CRTSCTS) != 0, !on);
  }
}

TEST(DescriptorLine, OnlyASerialDeviceHasASpeedOrAHandshake) {
  // A terminal handed over as a descriptor (a BBS's pseudo-terminal) keeps
  // its mode.
  PseudoTerminal pty;
  ASSERT_GE(pty.slave, 0);
  setDeviceSpeed(pty.slave, B115200);
  auto line = makeDescriptorLine(pty.slave);
  ASSERT_TRUE(line->open());
  line->setSpeed(2400);
  line->setHardwareFlowControl(true);
  termios mode{};
  ASSERT_EQ(tcgetattr(pty.slave, &mode), 0);
  EXPECT_EQ(cfgetospeed(&mode), static_cast<speed_t>(B115200));
  EXPECT_EQ(mode.c_cflag & CRTSCTS, 0u);
  line->close();
}

TEST(DeviceLine, AMissingDeviceDoesNotOpenAndHasNoCarrier) {
  auto line = makeDeviceLine("/dev/no-such-serial-line");
  EXPECT_FALSE(line->open());
  EXPECT_TRUE(line->carrierLost());
}

TEST(DeviceLine, APathThatIsNoCharacterDeviceIsNoLine) {
  // "/dev/../tmp/x" and the like reached plain files, which then took the
  // caller's screens; a FIFO would have held the door in open().
  testing::TempDir dir;
  const std::filesystem::path file = dir.path() / "screens";
  std::ofstream(file) << "";
  const std::filesystem::path fifo = dir.path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::filesystem::path& path : {file, fifo, dir.path()}) {
    SCOPED_TRACE(path.string());
    auto line = makeDeviceLine(path.string());
    EXPECT_FALSE(line->open());
    EXPECT_TRUE(line->carrierLost());
    line->send("screen");
    line->flush();
  }
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST(DescriptorLine, ATcpSocketIsToldFromOthers) {
  SocketPair pair;
  EXPECT_FALSE(isTcpSocket(pair.door));
  int tcp = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(tcp, 0);
  EXPECT_TRUE(isTcpSocket(tcp));
  close(tcp);
}

// Waits of a few milliseconds, so that a stalled caller costs a test no time.
constexpr OutputWaits kShortWaits{5, 300000, 5000};

enum class Over { socket, pipe, terminal, device };

const char* name(Over over) {
  switch (over) {
    case Over::socket: return "a socket";
    case Over::pipe: return "a pipe";
    case Over::terminal: return "a terminal";
    case Over::device: return "a serial device";
  }
  return "";
}

struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) == 0) {
      read = fds[0];
      write = fds[1];
    }
  }
  ~Pipe() {
    if (read >= 0) close(read);
    if (write >= 0) close(write);
  }
};

// An open line whose caller takes nothing more: the socket or pipe it
// writes to is full, the terminal's output is held off (as flow control
// holds off a serial line; a full pseudo-terminal would not stay full, for
// the kernel moves its bytes on in the background).
struct StalledLine {
  SocketPair pair;
  Pipe pipe;
  PseudoTerminal pty;
  termios modeBefore{};
  int shared = -1;  // the descriptor the line writes to, shared with the test
  std::unique_ptr<Line> line;
  bool opened = false;

  StalledLine(Over over, OutputWaits waits) {
    tcgetattr(pty.slave, &modeBefore);
    switch (over) {
      case Over::socket: shared = pair.door; break;
      case Over::pipe: shared = pipe.write; break;
      case Over::terminal:
      case Over::device: shared = pty.slave; break;
    }
    line = over == Over::device ? makeDeviceLine(pty.slaveName, waits) : makeDescriptorLine(shared, waits);
    opened = line->open();
    if (over == Over::socket || over == Over::pipe) {
      fillUp(shared);
    } else {
      tcflow(shared, TCOOFF);
    }
  }
};

TEST(StalledOutput, TheCallerIsGivenUpWhenTheStallCheckSaysSo) {
  for (Over over : {Over::socket, Over::pipe, Over::terminal, Over::device}) {
    StalledLine stalled(over, kShortWaits);
    ASSERT_TRUE(stalled.opened) << name(over);
    const int flagsBefore = fcntl(stalled.shared, F_GETFL);
    std::vector<long long> seen;
    bool blockingMeanwhile = true;
    stalled.line->setStallCheck([&](long long stalledMs) {
      seen.push_back(stalledMs);
      // The BBS's file description is not left non-blocking while we wait.
      blockingMeanwhile = blockingMeanwhile && (fcntl(stalled.shared, F_GETFL) & O_NONBLOCK) == 0;
      return seen.size() == 3;
    });
    stalled.line->send("more");
    stalled.line->flush();
    EXPECT_TRUE(stalled.line->carrierLost()) << name(over);
    ASSERT_EQ(seen.size(), 3u) << name(over);
    EXPECT_LT(seen[0], seen[1]) << name(over);
    EXPECT_LT(seen[1], seen[2]) << name(over);
    EXPECT_TRUE(blockingMeanwhile) << name(over);
    EXPECT_EQ(fcntl(stalled.shared, F_GETFL), flagsBefore) << name(over);
    // What the lost caller is sent later is dropped without a wait.
    stalled.line->send("dropped");
    stalled.line->flush();
    stalled.line->close();
    EXPECT_EQ(seen.size(), 3u) << name(over);
  }
}

TEST(StalledOutput, ACallerWhoTakesAgainLosesNothing) {
  SocketPair pair;
  auto line = makeDescriptorLine(pair.door, kShortWaits);
  ASSERT_TRUE(line->open());
  const std::size_t filled = fillUp(pair.door);
  std::string taken;
  int checks = 0;
  line->setStallCheck([&](long long) {
    if (++checks == 1) taken += readArrived(pair.caller);
    return false;
  });
  line->send("the rest");
  line->flush();
  EXPECT_FALSE(line->carrierLost());
  EXPECT_EQ(checks, 1);
  taken += readArrived(pair.caller);
  EXPECT_EQ(taken.size(), filled + 8);
  EXPECT_EQ(taken.substr(filled), "the rest");
}

TEST(StalledOutput, WithoutAStallCheckTheCallerIsGivenUpAfterTheLimit) {
  StalledLine stalled(Over::socket, OutputWaits{5, 30, 5000});
  ASSERT_TRUE(stalled.opened);
  stalled.line->send("more");
  stalled.line->flush();
  EXPECT_TRUE(stalled.line->carrierLost());
}

TEST(StalledOutput, CloseWaitsNoLongerThanItsLimitWhateverTheStallCheckSays) {
  StalledLine stalled(Over::terminal, OutputWaits{5, 300000, 30});
  ASSERT_TRUE(stalled.opened);
  int checks = 0;
  stalled.line->setStallCheck([&](long long) {
    ++checks;
    return false;
  });
  stalled.line->send("goodbye");
  stalled.line->close();
  EXPECT_GT(checks, 0);
  // The terminal has its own mode back all the same.
  termios after{};
  ASSERT_EQ(tcgetattr(stalled.pty.slave, &after), 0);
  EXPECT_EQ(after.c_lflag, stalled.modeBefore.c_lflag);
  EXPECT_EQ(after.c_oflag, stalled.modeBefore.c_oflag);
}

// Reads what has arrived on a pipe, without waiting.
std::string drainPipe(int fd) {
  std::string arrived;
  char buffer[4096];
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) arrived.append(buffer, static_cast<std::size_t>(n));
  fcntl(fd, F_SETFL, flags);
  return arrived;
}

// What the door has sent is pending until the caller's side has taken it:
// queued in the line, unread in a socket or pipe.
TEST(DescriptorLine, OutputIsPendingUntilTheCallerHasTakenIt) {
  for (Over over : {Over::socket, Over::pipe}) {
    SCOPED_TRACE(name(over));
    SocketPair pair;
    Pipe pipe;
    const int doorEnd = over == Over::socket ? pair.door : pipe.write;
    auto line = makeDescriptorLine(doorEnd, kShortWaits);
    ASSERT_TRUE(line->open());
    EXPECT_FALSE(line->outputPending());
    line->send("a screen");
    EXPECT_TRUE(line->outputPending());  // queued
    line->flush();
    EXPECT_TRUE(line->outputPending());  // written, not read
    const std::string read = over == Over::socket ? readArrived(pair.caller) : drainPipe(pipe.read);
    EXPECT_EQ(read, "a screen");
    EXPECT_FALSE(line->outputPending());
  }
}

// A pseudo-terminal keeps no count of what its far side has not read: a
// write that had to wait for room says the output is pending, until a
// write goes through without waiting.
TEST(DescriptorLine, OnAPseudoTerminalAWriteThatWaitedIsPendingOutput) {
  StalledLine stalled(Over::terminal, kShortWaits);
  ASSERT_TRUE(stalled.opened);
  int checks = 0;
  stalled.line->setStallCheck([&](long long) {
    if (++checks == 1) tcflow(stalled.shared, TCOON);  // the far side takes output again
    return false;
  });
  stalled.line->send("held back");
  stalled.line->flush();
  ASSERT_FALSE(stalled.line->carrierLost());
  EXPECT_GE(checks, 1);
  EXPECT_TRUE(stalled.line->outputPending());
  drainPipe(stalled.pty.master);
  stalled.line->send("x");
  stalled.line->flush();
  EXPECT_FALSE(stalled.line->outputPending());
}

TEST(DescriptorLine, ATcpLineIsKeptAliveFromWhenItOpens) {
  TcpPair pair;
  ASSERT_GE(pair.door, 0);
  const int door = pair.door;
  auto option = [door](int level, int name) {
    int value = -1;
    socklen_t size = sizeof value;
    return getsockopt(door, level, name, &value, &size) == 0 ? value : -1;
  };
  EXPECT_EQ(option(SOL_SOCKET, SO_KEEPALIVE), 0);
  {
    auto line = makeDescriptorLine(door);
    ASSERT_TRUE(line->open());
    EXPECT_EQ(option(SOL_SOCKET, SO_KEEPALIVE), 1);
    EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPIDLE), 60);
    EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPINTVL), 10);
    EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPCNT), 6);
  }
}

}  // namespace
}  // namespace realm
