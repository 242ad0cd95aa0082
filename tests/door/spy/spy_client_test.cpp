/*
 * Runs the spy client as a child process and checks what it shows, what it complains of, how it
 * exits and which keys reach the door. Except in the last test, the door is played by hand: a
 * socket is bound under the spy's name before the child starts, its connection is accepted, and a
 * status line is sent, followed by screen bytes if it attaches. Tests that go on to type, signal
 * or hang up first wait for the screen text, since only then is the spy known to be attached. The
 * last test puts a real SpyPort at the other end.
 */
#include "door/spy/spy_client.hpp"

#include <signal.h>
#include <termios.h>

#include <vector>

#include "door/spy/spy_port.hpp"
#include "door/spy/spy_rig.hpp"
#include "platform/signals/hangup_signal.hpp"
#include "platform/line/line_peers.hpp"
#include "platform/pc/screen_mirror.hpp"

namespace realm {
namespace {

using testing::Descriptor;
using testing::kWaitMs;
using testing::readToEnd;
using testing::readUntilText;
using testing::SpyChild;

using SpyClient = testing::InGameDirectory;

// The door's side of a spy's connection, for the next spy to connect.
Descriptor acceptSpy(int listener) {
  // The wait is bounded, so a spy that never connects gives an empty Descriptor, which callers
  // catch with ASSERT_GE, instead of hanging the test in accept.
  pollfd ready{listener, POLLIN, 0};
  if (poll(&ready, 1, kWaitMs) != 1) return Descriptor();
  return Descriptor(accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
}

// A short send counts as a failure. The ASSERT leaves only this helper, so the calling test runs
// on. MSG_NOSIGNAL turns a spy that has already gone into a failed send, where SIGPIPE would kill
// the test process.
void sendAll(int fd, std::string_view bytes) {
  ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

const std::string kGiveBack = ScreenMirror::kGiveBack;

TEST_F(SpyClient, WithoutALiveDoorThereIsNoVisitToWatch) {
  for (const bool killedDoorsSocket : {false, true}) {
    SCOPED_TRACE(killedDoorsSocket ? "a killed door's socket" : "no socket");
    // The case without a socket has to come first, because this one leaves its socket's name
    // behind.
    if (killedDoorsSocket) testing::bindSpyName(false);  // bound, never listened on, closed
    SpyChild spy;
    ASSERT_TRUE(spy.started());
    // Finding no visit is an ordinary answer: status 0, with the line on the normal output and no
    // complaint.
    EXPECT_TRUE(spy.end().exitedWith(0));
    EXPECT_EQ(readToEnd(spy.shown.get()), std::string(kSpyNoVisit) + "\n");
    EXPECT_EQ(readToEnd(spy.complaints.get()), "");
  }
}

TEST_F(SpyClient, ARefusalsLineIsShown) {
  Descriptor door = testing::bindSpyName(true);
  ASSERT_GE(door.get(), 0);
  SpyChild spy;
  ASSERT_TRUE(spy.started());
  {
    // The inner block closes the connection before the spy's end is awaited.
    Descriptor connection = acceptSpy(door.get());
    ASSERT_GE(connection.get(), 0);
    sendAll(connection.get(), kSpyRefused + std::string(kSpyInUse) + "\r\n");
  }
  EXPECT_TRUE(spy.end().exitedWith(1));
  // The refusal mark is stripped and the CR LF becomes a plain newline.
  EXPECT_EQ(readToEnd(spy.shown.get()), std::string(kSpyInUse) + "\n");
}

// Attached: the door's bytes are shown as they come, the keys typed go to
// the door, and each way of ending says so after giving the terminal back.
TEST_F(SpyClient, WatchesAndTypesUntilOneEndGoes) {
  const struct {
    const char* why;
    std::string typed;
    bool inputEnds, doorCloses;
    std::string toDoor, lastLine;
  } kCases[] = {
      {"Ctrl-]", "ab\x1d" "cd", false, false, "ab", kSpyDetached},
      {"the end of the input", "q", true, false, "q", kSpyDetached},
      {"the door closing", "", false, true, "", kSpyVisitEnded},
  };
  Descriptor door = testing::bindSpyName(true);
  ASSERT_GE(door.get(), 0);
  for (const auto& ending : kCases) {
    SCOPED_TRACE(ending.why);
    SpyChild spy;
    ASSERT_TRUE(spy.started());
    Descriptor connection = acceptSpy(door.get());
    ASSERT_GE(connection.get(), 0);
    // Status and first screen bytes go in one send, so the spy must show what follows the status
    // line in the same read.
    sendAll(connection.get(), kSpyAttached + std::string("\x1b[H" "screen"));
    EXPECT_EQ(readUntilText(spy.shown.get(), "screen"), "\x1b[H" "screen");
    if (!ending.typed.empty()) spy.type(ending.typed);
    if (ending.inputEnds) spy.typing.reset();
    if (ending.doorCloses) connection.reset();
    else EXPECT_EQ(readToEnd(connection.get()), ending.toDoor);
    EXPECT_TRUE(spy.end().exitedWith(0));
    EXPECT_EQ(readToEnd(spy.shown.get()), kGiveBack + ending.lastLine + "\n");
  }
}

// Only what the door's screen mirror sends reaches the sysop's terminal,
// whatever comes over the socket.
TEST_F(SpyClient, OnlyTheScreensSequencesReachTheTerminal) {
  Descriptor door = testing::bindSpyName(true);
  ASSERT_GE(door.get(), 0);
  SpyChild spy;
  ASSERT_TRUE(spy.started());
  Descriptor connection = acceptSpy(door.get());
  ASSERT_GE(connection.get(), 0);
  // A window title ended by BEL and a clipboard sequence ended by ESC backslash, both of which
  // must vanish whole, terminators included.
  sendAll(connection.get(), kSpyAttached + std::string("\x1b]0;title\a\x1b]52;c;aGk=\x1b\\\x1b[H" "screen"));
  EXPECT_EQ(readUntilText(spy.shown.get(), "screen"), "\x1b[H" "screen");
  connection.reset();
  EXPECT_TRUE(spy.end().exitedWith(0));
}

// A listener of another account in the socket's place is no door: the spy
// asks the system whose end it reached.
TEST_F(SpyClient, AListenerOfAnotherAccountIsNoDoor) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to take another account";
  // The other account must be able to create its socket in this directory.
  ASSERT_EQ(chmod(".", 0777), 0);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  Descriptor listening(ready[0]), told(ready[1]);
  testing::Child planted = testing::Child::fork([&] {
    // The group goes first: once the user is no longer root, setgid would be refused.
    if (setgid(65534) != 0 || setuid(65534) != 0) return 99;
    Descriptor socket = testing::bindSpyName(true);
    if (socket.get() < 0 || write(told.get(), "x", 1) != 1) return 98;
    Descriptor spyEnd = acceptSpy(socket.get());
    const std::string greeting = kSpyAttached + std::string("\x1b[H" "planted");
    if (spyEnd.get() >= 0) send(spyEnd.get(), greeting.data(), greeting.size(), MSG_NOSIGNAL);
    // Holds the connection open until the spy hangs up, so the spy's exit is its own decision.
    readToEnd(spyEnd.get());
    return 0;
  });
  // With the parent's copy of the write end closed, a child that dies early gives end of file
  // here.
  told.reset();
  ASSERT_EQ(readUntilText(listening.get(), "x"), "x");
  SpyChild spy;
  ASSERT_TRUE(spy.started());
  EXPECT_TRUE(spy.end().exitedWith(1));
  EXPECT_EQ(readToEnd(spy.shown.get()), "");
  EXPECT_EQ(readToEnd(spy.complaints.get()), std::string("realmholds: ") + kSpySocketName + ": not a door of this account\n");
  EXPECT_TRUE(planted.endWithin(kWaitMs).exitedWith(0)) << planted.describe();
}

TEST_F(SpyClient, AHangUpSignalEndsItQuietly) {
  Descriptor door = testing::bindSpyName(true);
  ASSERT_GE(door.get(), 0);
  SpyChild spy([] { installHangupSignals(); });
  ASSERT_TRUE(spy.started());
  Descriptor connection = acceptSpy(door.get());
  ASSERT_GE(connection.get(), 0);
  sendAll(connection.get(), kSpyAttached + std::string("screen"));
  ASSERT_EQ(readUntilText(spy.shown.get(), "screen"), "screen");
  // Unhandled, SIGHUP would kill the process and there would be no exit status 0. The terminal is
  // given back, but no closing line follows.
  ASSERT_EQ(kill(spy.pid(), SIGHUP), 0);
  EXPECT_TRUE(spy.end().exitedWith(0));
  EXPECT_EQ(readToEnd(spy.shown.get()), kGiveBack);
}

TEST_F(SpyClient, ATerminalIsRawWhileAttachedAndItsOwnAfter) {
  PseudoTerminal terminal;
  ASSERT_GE(terminal.slave, 0);
  termios before{};
  ASSERT_EQ(tcgetattr(terminal.slave, &before), 0);
  Descriptor door = testing::bindSpyName(true);
  ASSERT_GE(door.get(), 0);
  SpyChild spy({}, terminal.slave);
  ASSERT_TRUE(spy.started());
  Descriptor connection = acceptSpy(door.get());
  ASSERT_GE(connection.get(), 0);
  sendAll(connection.get(), kSpyAttached + std::string("screen"));
  ASSERT_EQ(readUntilText(spy.shown.get(), "screen"), "screen");  // shown once raw
  termios during{};
  ASSERT_EQ(tcgetattr(terminal.slave, &during), 0);
  // With ISIG off, Ctrl-C arrives as byte 3 and raises no signal.
  EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);

  // Ctrl-C is a key for the door; Ctrl-] detaches.
  ASSERT_EQ(write(terminal.master, "\x03\x1d", 2), 2);
  EXPECT_EQ(readToEnd(connection.get()), "\x03");
  EXPECT_TRUE(spy.end().exitedWith(0));
  termios after{};
  ASSERT_EQ(tcgetattr(terminal.slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(readToEnd(spy.shown.get()), kGiveBack + kSpyDetached + "\n");
}

TEST_F(SpyClient, ADoorThatStopsReadingNeverHoldsTheSpy) {
  Descriptor door = testing::bindSpyName(true);
  ASSERT_GE(door.get(), 0);
  SpyChild spy;
  ASSERT_TRUE(spy.started());
  Descriptor connection = acceptSpy(door.get());
  ASSERT_GE(connection.get(), 0);
  sendAll(connection.get(), kSpyAttached + std::string("screen"));
  ASSERT_EQ(readUntilText(spy.shown.get(), "screen"), "screen");
  // Far more than the connection holds; the spy goes on reading its input.
  const std::string keys(64 * 1024, 'k');
  for (int i = 0; i < 32; ++i) {
    pollfd room{spy.typing.get(), POLLOUT, 0};
    // 32 blocks of 64 KiB make 2 MiB that the door never reads. A spy blocked on sending would
    // stop draining its input, and this poll would time out.
    ASSERT_EQ(poll(&room, 1, kWaitMs), 1) << "the spy stopped reading its input";
    spy.type(keys);
  }
  spy.type("\x1d");
  EXPECT_TRUE(spy.end().exitedWith(0));
  EXPECT_EQ(readToEnd(spy.shown.get()), kGiveBack + kSpyDetached + "\n");
}

// Both ends together: the spy sees the door's screen and types the door's
// keys, and the door notices when the spy has gone.
TEST_F(SpyClient, WorksWithTheDoorsSpyPort) {
  LocalScreen screen;
  screen.writeText("Realmholds");
  SpyPort port(screen);
  std::string why;
  ASSERT_TRUE(port.open(why)) << why;
  SpyChild spy;
  ASSERT_TRUE(spy.started());

  std::string shown;
  std::vector<int> keys;
  // The door's loop, until `done`: it takes spies and keys while the spy's
  // screen is read.
  const auto runDoor = [&](const std::function<bool()>& done) {
    // Running out of rounds is no failure here; the checks after each call catch it.
    for (int round = 0; round < 200 && !done(); ++round) {
      pollfd ready[2] = {{port.waitDescriptor(), POLLIN, 0}, {spy.shown.get(), POLLIN, 0}};
      ASSERT_GT(poll(ready, 2, kWaitMs), 0);
      port.afterWait();
      while (port.keyPressed()) keys.push_back(port.readKey());
      if (ready[1].revents & POLLIN) {
        char buffer[4096];
        const ssize_t n = read(spy.shown.get(), buffer, sizeof buffer);
        if (n > 0) shown.append(buffer, static_cast<std::size_t>(n));
      }
    }
  };
  // A fresh mirror's first update draws the full screen, which is what a newly attached spy should
  // get.
  const std::string whole = ScreenMirror().update(screen);
  runDoor([&] { return shown.size() >= whole.size(); });
  EXPECT_EQ(shown, whole);
  EXPECT_TRUE(port.attached());

  spy.type("x\x1b[A\x1d");
  runDoor([&] { return !port.attached(); });
  // Up arrow, ESC [ A, reaches the door as the two keys 0 and 72.
  EXPECT_EQ(keys, (std::vector<int>{'x', 0, 72}));
  EXPECT_TRUE(spy.end().exitedWith(0));
  // runDoor may already have read part of the farewell into shown, so the two pieces are joined.
  EXPECT_EQ(shown.substr(whole.size()) + readToEnd(spy.shown.get()), kGiveBack + kSpyDetached + "\n");
}

}  // namespace
}  // namespace realm
