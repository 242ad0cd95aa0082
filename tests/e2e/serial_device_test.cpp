// The caller on a serial device the door opens by name (--line=/dev/...),
// as a Linux BBS hands over a modem line. A pseudo-terminal stands in for
// the device: it keeps the speed and the handshake it is set to, so the
// test reads back what the door made of them.

#include <fcntl.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <ostream>

#include "game_directory.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

using e2e::CallerLine;
using e2e::Connection;
using e2e::PtyUse;

struct DeviceMode {
  speed_t speed = B0;
  bool hardwareFlowControl = false;
  bool operator==(const DeviceMode&) const = default;
};

void PrintTo(const DeviceMode& mode, std::ostream* out) {
  *out << "speed code " << mode.speed << (mode.hardwareFlowControl ? ", RTS/CTS" : ", no handshake");
}

DeviceMode modeOf(int fd) {
  termios mode{};
  if (tcgetattr(fd, &mode) != 0) return {};
  return {cfgetospeed(&mode), (mode.c_cflag & CRTSCTS) != 0};
}

void setMode(int fd, DeviceMode wanted) {
  termios mode{};
  ASSERT_EQ(tcgetattr(fd, &mode), 0);
  cfsetispeed(&mode, wanted.speed);
  cfsetospeed(&mode, wanted.speed);
  if (wanted.hardwareFlowControl)
    mode.c_cflag |= CRTSCTS;
  else
    mode.c_cflag &= ~CRTSCTS;
  ASSERT_EQ(tcsetattr(fd, TCSANOW, &mode), 0);
  ASSERT_EQ(modeOf(fd), wanted);
}

// A visit of Mary Jones (DORINFO1.DEF with this speed line) on the device,
// with Config.dor's CTS line as given. The test keeps its own descriptor of
// the device to look at its mode.
struct DeviceVisit {
  testing::TempDir game;
  CallerLine line = CallerLine::pty(PtyUse::device);
  testing::Descriptor device;
  testing::Child door;  // after the line: killed before the line closes

  DeviceVisit(const std::string& speedLine, const std::string& ctsLine, DeviceMode before) {
    e2e::prepareGame(game.path());
    e2e::writeFile(game.path() / "Config.dor",
                   "Sam\r\nSysop\r\nNight Owl\r\n7 Rbbs-pc 16.1\r\n0\r\nYES\r\n7\r\n0\r\n0\r\n7\r\n" + ctsLine +
                       "\r\nYES\r\nYES\r\n1024\r\n1024\r\n0\r\n7\r\n15\r\nYES\r\n");
    e2e::writeFile(game.path() / "DORINFO1.DEF", "Night Owl\r\nSam\r\nSysop\r\nCOM1\r\n" + speedLine +
                                                     "\r\n \r\nmary\r\njones\r\nSpringfield\r\n2\r\n30\r\n60\r\n");
    if (line.deviceName().empty()) return;
    device.reset(open(line.deviceName().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (device.get() < 0) return;
    setMode(device.get(), before);
    // The door opens the device itself; standard input is not a terminal,
    // so there is no sysop terminal either.
    door = line.start({.arguments = {e2e::kDoorProgram, "--line=" + line.deviceName(), "1"}, .directory = game.path()});
  }

  // Plays from the title to the end and saves.
  void playToTheEnd() {
    Connection& end = line.caller;
    end.type("x");
    ASSERT_TRUE(end.waitFor("Do you wish to take control of it? ")) << end.plain();
    end.type("Y");
    ASSERT_TRUE(end.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ")) << end.plain();
    end.type("Q");
    ASSERT_TRUE(end.waitFor("Are you sure? ")) << end.plain();
    end.type("Y");
    ASSERT_TRUE(end.waitFor("* * * Saving * * *")) << end.plain();
    EXPECT_EQ(door.endWithin(10000).status(), 0) << door.describe();
  }
};

TEST(SerialDevice, MendedTheLineKeepsItsSpeedUnlessTheDropFileNamesOneOfTheTable) {
  struct Case {
    const char* what;
    const char* speedLine;
    speed_t during;
  } cases[] = {
      // DORINFO's 38400 reads as no speed: the line stays as fast as it is
      {"38400 reads as 0", "38400 BAUD,N,8,1", B115200},
      {"a speed the table lacks", "14400 BAUD,N,8,1", B115200},
      {"a speed of the table", "2400 BAUD,N,8,1", B2400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DeviceMode before{B115200, false};
    DeviceVisit visit(c.speedLine, "NO", before);
    ASSERT_TRUE(visit.door.started());
    ASSERT_TRUE(visit.line.caller.waitFor("(-*-)")) << visit.line.caller.plain() << "\n" << visit.door.describe();
    EXPECT_EQ(modeOf(visit.device.get()), (DeviceMode{c.during, false}));
    visit.playToTheEnd();
    // The device gets its own mode back when the door lets it go.
    EXPECT_EQ(modeOf(visit.device.get()), before);
    EXPECT_EQ(visit.door.errors(), "");
  }
}

TEST(SerialDevice, TheCtsLineOfConfigDorIsTheDevicesHardwareFlowControl) {
  struct Case {
    const char* ctsLine;
    DeviceMode before;
    bool during;
  } cases[] = {
      {"YES", {B9600, false}, true},
      {"NO", {B9600, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ctsLine);
    DeviceVisit visit("9600 BAUD,N,8,1", c.ctsLine, c.before);
    ASSERT_TRUE(visit.door.started());
    ASSERT_TRUE(visit.line.caller.waitFor("(-*-)")) << visit.line.caller.plain() << "\n" << visit.door.describe();
    EXPECT_EQ(modeOf(visit.device.get()), (DeviceMode{B9600, c.during}));
    visit.playToTheEnd();
    EXPECT_EQ(modeOf(visit.device.get()), c.before);
  }
}

}  // namespace
}  // namespace realm
