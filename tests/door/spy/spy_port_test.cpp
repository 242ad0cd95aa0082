#include "door/spy/spy_port.hpp"

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "door/spy/spy_rig.hpp"
#include "support/child_process.hpp"
#include "platform/line/line_peers.hpp"

namespace realm {
namespace {

using testing::connectSpy;
using testing::Descriptor;
using testing::InGameDirectory;
using testing::kWaitMs;

struct stat lookAt(const char* name) {
  struct stat info {};
  if (lstat(name, &info) != 0) info.st_mode = 0;
  return info;
}

bool readable(int fd, int timeoutMs) {
  pollfd ready{fd, POLLIN, 0};
  return poll(&ready, 1, timeoutMs) == 1;
}

// What the door sends on attaching: the greeting and the whole screen.
std::string attachedView(const LocalScreen& screen) { return kSpyAttached + ScreenMirror().update(screen); }

using SpyPortOpen = InGameDirectory;

TEST_F(SpyPortOpen, MakesASocketOnlyItsAccountMayUseAndCloseRemovesIt) {
  LocalScreen screen;
  SpyPort port(screen);
  EXPECT_EQ(port.waitDescriptor(), -1);
  const mode_t umaskBefore = umask(022);
  std::string why;
  ASSERT_TRUE(port.open(why)) << why;
  EXPECT_EQ(umask(umaskBefore), 022u);  // given back
  EXPECT_TRUE(port.offered());
  EXPECT_FALSE(port.closed());
  EXPECT_GE(port.waitDescriptor(), 0);
  const struct stat made = lookAt(kSpySocketName);
  EXPECT_TRUE(S_ISSOCK(made.st_mode));
  EXPECT_EQ(made.st_mode & 0777, 0600u);

  port.close();
  EXPECT_EQ(lookAt(kSpySocketName).st_mode, 0u);
  EXPECT_FALSE(port.offered());
  EXPECT_EQ(port.waitDescriptor(), -1);
  port.close();
}

TEST_F(SpyPortOpen, ReplacesTheSocketOfADoorThatDied) {
  { Descriptor dead = testing::bindSpyName(false); }
  ASSERT_TRUE(S_ISSOCK(lookAt(kSpySocketName).st_mode));
  ASSERT_LT(connectSpy().get(), 0);  // nobody answers on it

  LocalScreen screen;
  SpyPort port(screen);
  std::string why;
  ASSERT_TRUE(port.open(why)) << why;
  EXPECT_GE(connectSpy().get(), 0);
}

TEST_F(SpyPortOpen, LeavesAnythingButASocketAlone) {
  testing::TempDir elsewhere;
  const std::string target = (elsewhere.path() / "socket").string();
  const struct {
    const char* what;
    std::function<bool()> make;
  } kCases[] = {
      {"a file",
       [] {
         std::FILE* file = std::fopen(kSpySocketName, "w");
         return file && std::fclose(file) == 0;
       }},
      {"a directory", [] { return mkdir(kSpySocketName, 0700) == 0; }},
      {"a FIFO", [] { return mkfifo(kSpySocketName, 0600) == 0; }},
      // A link to a stale socket, which open() would replace were it followed.
      {"a link to a socket",
       [&] {
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         target.copy(address.sun_path, sizeof address.sun_path - 1);
         const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         close(fd);
         return bound && symlink(target.c_str(), kSpySocketName) == 0;
       }},
  };
  for (const auto& thing : kCases) {
    SCOPED_TRACE(thing.what);
    std::filesystem::remove_all(kSpySocketName);
    ASSERT_TRUE(thing.make());
    const struct stat before = lookAt(kSpySocketName);
    const struct stat targetBefore = lookAt(target.c_str());
    LocalScreen screen;
    SpyPort port(screen);
    std::string why;
    EXPECT_FALSE(port.open(why));
    EXPECT_EQ(why, kSpyNotASocket);
    EXPECT_FALSE(port.offered());
    EXPECT_EQ(port.waitDescriptor(), -1);
    port.close();
    const struct stat after = lookAt(kSpySocketName);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
    const struct stat targetAfter = lookAt(target.c_str());
    EXPECT_EQ(targetAfter.st_mode, targetBefore.st_mode);
    EXPECT_EQ(targetAfter.st_ino, targetBefore.st_ino);
  }
}

TEST_F(SpyPortOpen, CloseLeavesASocketPutInItsPlace) {
  LocalScreen screen;
  SpyPort port(screen);
  std::string why;
  ASSERT_TRUE(port.open(why)) << why;
  ASSERT_EQ(unlink(kSpySocketName), 0);
  Descriptor other = testing::bindSpyName(true);
  ASSERT_GE(other.get(), 0);
  const ino_t others = lookAt(kSpySocketName).st_ino;
  port.close();
  const struct stat after = lookAt(kSpySocketName);
  EXPECT_TRUE(S_ISSOCK(after.st_mode));
  EXPECT_EQ(after.st_ino, others);
}

// An offered port with a screen, and a spy to attach to it.
class SpyPortTest : public InGameDirectory {
 protected:
  SpyPortTest() {
    std::string why;
    opened = port.open(why);
    EXPECT_TRUE(opened) << why;
  }
  // A spy connects and the door takes it: what the spy got.
  std::string attachSpy(Descriptor& spy) {
    spy = connectSpy();
    EXPECT_GE(spy.get(), 0);
    EXPECT_TRUE(readable(port.waitDescriptor(), kWaitMs)) << "the door's wait does not wake for a spy";
    port.afterWait();
    EXPECT_FALSE(port.keyPressed());
    return readArrived(spy.get());
  }
  // The codes of every key waiting.
  std::vector<int> keys() {
    std::vector<int> codes;
    for (int i = 0; i < 32 && port.keyPressed(); ++i) codes.push_back(port.readKey());
    return codes;
  }

  LocalScreen screen;
  SpyPort port{screen};
  bool opened = false;
};

TEST_F(SpyPortTest, ASpyGetsTheWholeScreenAndThenTheChangedCells) {
  ASSERT_TRUE(opened);
  screen.writeText("Realmholds ");
  screen.writeChar(0xC4);  // a box line
  port.show();          // no spy: nothing happens
  Descriptor spy;
  const std::string first = attachSpy(spy);
  EXPECT_TRUE(port.attached());
  EXPECT_EQ(first, attachedView(screen));
  EXPECT_NE(first.find("Realmholds \xE2\x94\x80"), std::string::npos);
  // Nothing more to do: the door's wait sleeps.
  EXPECT_FALSE(readable(port.waitDescriptor(), 0));

  ScreenMirror seen;
  seen.update(screen);
  screen.moveCursor(5, 3);
  screen.writeText("Z");
  port.show();
  const std::string change = readArrived(spy.get());
  EXPECT_EQ(change, seen.update(screen));
  EXPECT_NE(change.find('Z'), std::string::npos);
  EXPECT_LT(change.size(), 40u);
  port.show();
  EXPECT_EQ(readArrived(spy.get()), "");
}

// With no spy the door's key checks (one for every character of a file it
// shows) do nothing for one; a spy that comes is taken once the wait wakes.
TEST_F(SpyPortTest, ANewSpyIsTakenWhenTheWaitWakesNotOnEveryKeyCheck) {
  ASSERT_TRUE(opened);
  Descriptor spy = connectSpy();
  ASSERT_GE(spy.get(), 0);
  ASSERT_TRUE(readable(port.waitDescriptor(), kWaitMs));
  EXPECT_FALSE(port.keyPressed());
  EXPECT_FALSE(port.attached());
  port.afterWait();
  EXPECT_TRUE(port.attached());
  EXPECT_EQ(readArrived(spy.get()), attachedView(screen));
}

TEST_F(SpyPortTest, OneSpyAtATime) {
  ASSERT_TRUE(opened);
  Descriptor first;
  attachSpy(first);
  ASSERT_TRUE(port.attached());

  Descriptor second = connectSpy();
  ASSERT_GE(second.get(), 0);
  ASSERT_TRUE(readable(port.waitDescriptor(), kWaitMs));
  port.afterWait();
  EXPECT_EQ(testing::readToEnd(second.get()), kSpyRefused + std::string(kSpyInUse) + "\r\n");
  EXPECT_TRUE(port.attached());
  EXPECT_EQ(readArrived(first.get()), "");

  first.reset();
  ASSERT_TRUE(readable(port.waitDescriptor(), kWaitMs));
  port.afterWait();
  EXPECT_FALSE(port.attached());
  EXPECT_FALSE(readable(port.waitDescriptor(), 0));

  Descriptor third;
  EXPECT_EQ(attachSpy(third), attachedView(screen));
}

// Detach and attach again at once: the first spy's last keys and its
// leaving wait unread when the second comes.
TEST_F(SpyPortTest, ASpyThatHasLeftGivesWayToTheNextAndItsLastKeysCount) {
  ASSERT_TRUE(opened);
  Descriptor first;
  attachSpy(first);
  ASSERT_EQ(send(first.get(), "xy", 2, 0), 2);
  first.reset();
  Descriptor second = connectSpy();
  ASSERT_GE(second.get(), 0);
  ASSERT_TRUE(readable(port.waitDescriptor(), kWaitMs));
  port.afterWait();
  EXPECT_EQ(keys(), (std::vector<int>{'x', 'y'}));
  EXPECT_TRUE(port.attached());
  EXPECT_EQ(readArrived(second.get()), attachedView(screen));
}

// Out of descriptors, a waiting spy cannot be taken; the listener, readable
// all the while, must not keep waking the door's wait.
TEST_F(SpyPortTest, ASpyThatCannotBeTakenForWantOfDescriptorsLeavesTheWaitAsleep) {
  ASSERT_TRUE(opened);
  const testing::ChildEnd end = testing::runInChild(
      [this] {
        Descriptor spy = connectSpy();
        if (spy.get() < 0) return 2;
        // No descriptor above the highest in use now can be had.
        const int highest = dup(0);
        if (highest < 0) return 3;
        ::close(highest);
        const rlimit limit{static_cast<rlim_t>(highest), static_cast<rlim_t>(highest)};
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return 4;
        if (!readable(port.waitDescriptor(), kWaitMs)) return 5;
        port.afterWait();
        if (port.keyPressed() || port.attached()) return 6;
        return readable(port.waitDescriptor(), 0) ? 7 : 0;
      },
      kWaitMs * 4);
  EXPECT_TRUE(end.exitedWith(0)) << testing::describe(end);
}

TEST_F(SpyPortTest, TheSpysKeysArriveAsPcKeys) {
  ASSERT_TRUE(opened);
  Descriptor spy;
  attachSpy(spy);
  const struct {
    const char* typed;
    std::vector<int> codes;
  } kCases[] = {
      {"x", {'x'}},
      {"\x1b[A", {0, 72}},   // up
      {"\x1bi", {0, 23}},    // Alt-I
      {"\x1b", {27}},        // ESC alone, once the rest has not come
      {"\x7fq\r", {8, 'q', 13}},
  };
  for (const auto& key : kCases) {
    SCOPED_TRACE(key.typed);
    ASSERT_EQ(send(spy.get(), key.typed, std::strlen(key.typed), 0), static_cast<ssize_t>(std::strlen(key.typed)));
    ASSERT_TRUE(readable(port.waitDescriptor(), kWaitMs));
    EXPECT_EQ(keys(), key.codes);
  }
  EXPECT_FALSE(port.keyPressed());
}

TEST_F(SpyPortTest, ASpyThatNeverReadsIsDroppedAndTheDoorNeverWaits) {
  ASSERT_TRUE(opened);
  Descriptor stalled;
  attachSpy(stalled);
  ASSERT_TRUE(port.attached());
  // Every cell changes, in glyph and colour, on every screen.
  int shown = 0;
  for (; shown < 2000 && port.attached(); ++shown) {
    for (int row = 1; row <= LocalScreen::kRows; ++row)
      for (int column = 1; column <= LocalScreen::kColumns; ++column) {
        screen.moveCursor(column, row);
        screen.setAttribute(static_cast<std::uint8_t>((shown + column + row) & 0x7F));
        screen.writeChar(shown % 2 ? 0xCD : 0xBA);
      }
    port.show();
    port.keyPressed();
  }
  EXPECT_FALSE(port.attached());
  EXPECT_LT(shown, 2000);
  // What it was sent ends: the door has closed the connection.
  EXPECT_FALSE(testing::readToEnd(stalled.get()).empty());
  char byte;
  EXPECT_EQ(recv(stalled.get(), &byte, 1, MSG_DONTWAIT), 0);

  // The next spy starts afresh.
  Descriptor next;
  EXPECT_EQ(attachSpy(next), attachedView(screen));
}

TEST_F(SpyPortTest, ANoticeStaysOnTheSpysBottomRowUntilItsNextKey) {
  ASSERT_TRUE(opened);
  screen.moveCursor(1, 25);
  screen.writeText("Old status");
  screen.moveCursor(1, 1);
  port.notice(kSpyNoShell);  // no spy: nothing
  Descriptor spy;
  EXPECT_EQ(attachSpy(spy), attachedView(screen));

  port.notice(kSpyNoShell);
  const std::string shown = readArrived(spy.get());
  EXPECT_NE(shown.find(kSpyNoShell), std::string::npos);
  EXPECT_NE(shown.find("\x1b[25;1H"), std::string::npos);
  EXPECT_NE(shown.find(ScreenMirror::attributeSequence(0x70)), std::string::npos);
  EXPECT_EQ(screen.rowText(25).substr(0, 10), "Old status");  // the door's screen is its own

  // The door's screen changes below it: the notice stays.
  screen.moveCursor(1, 25);
  screen.writeText("New status");
  screen.moveCursor(1, 1);
  port.show();
  EXPECT_EQ(readArrived(spy.get()).find("New status"), std::string::npos);

  ASSERT_EQ(send(spy.get(), "y", 1, 0), 1);
  ASSERT_TRUE(readable(port.waitDescriptor(), kWaitMs));
  ASSERT_TRUE(port.keyPressed());
  EXPECT_EQ(readArrived(spy.get()), "");  // until the key is read
  EXPECT_EQ(port.readKey(), 'y');
  const std::string after = readArrived(spy.get());
  EXPECT_NE(after.find("New status"), std::string::npos);
  EXPECT_EQ(after.find(kSpyNoShell), std::string::npos);
}

// Another account: the socket's mode turns it away at connect; opened up,
// the door's look at who connected does.
TEST_F(SpyPortTest, OnlyTheDoorsAccountMayWatch) {
  ASSERT_TRUE(opened);
  if (geteuid() != 0) GTEST_SKIP() << "needs root to take another account";
  ASSERT_EQ(chmod(".", 0755), 0);
  const struct {
    mode_t socketMode;
    int code;
    std::string output, errors;
  } kCases[] = {
      {0600, 1, "", std::string(kSpyPermissionDenied) + "\n"},
      {0666, 1, std::string(kSpyOtherAccount) + "\n", ""},
  };
  for (const auto& account : kCases) {
    SCOPED_TRACE(account.socketMode);
    ASSERT_EQ(chmod(kSpySocketName, account.socketMode), 0);
    testing::SpyChild nobody([] {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
    });
    ASSERT_TRUE(nobody.started());
    // The door goes on taking connections until the spy has its answer.
    for (int round = 0; round < 100; ++round) {
      pollfd ready[2] = {{port.waitDescriptor(), POLLIN, 0}, {nobody.endDescriptor(), POLLIN, 0}};
      ASSERT_GT(poll(ready, 2, kWaitMs), 0);
      if (ready[1].revents) break;
      port.afterWait();
    }
    EXPECT_TRUE(nobody.end().exitedWith(account.code));
    EXPECT_EQ(testing::readToEnd(nobody.shown.get()), account.output);
    EXPECT_EQ(testing::readToEnd(nobody.complaints.get()), account.errors);
    EXPECT_FALSE(port.attached());
  }
}

}  // namespace
}  // namespace realm
