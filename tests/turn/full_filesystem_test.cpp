// A monthly turn on a real file system that is full: a small tmpfs, filled
// up to a few pages, in a mount namespace of this test's own, so that no
// other process sees it and it goes with the process whatever happens.
// Needs root (to mount); skipped otherwise.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <vector>

#include "platform/files/runtime_error.hpp"
#include "support/cut_writes.hpp"
#include "support/directory_snapshot.hpp"
#include "support/game_snapshot.hpp"
#include "turn_scenario.hpp"

namespace realm {
namespace {

using testing::DirectorySnapshot;
using testing::snapshotDirectory;

constexpr long kPage = 4096;

void expectSame(const DirectorySnapshot& found, const DirectorySnapshot& expected) {
  EXPECT_TRUE(found == expected) << testing::snapshotDifferences(found, expected);
}

// A tmpfs of `size` mounted on `where` while the object lives.
class SmallFileSystem {
 public:
  SmallFileSystem(const std::filesystem::path& where, const std::string& size) : where_(where) {
    mounted_ = ::mount("tmpfs", where.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, ("size=" + size).c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::filesystem::path where_;
  bool mounted_ = false;
};

// Fills the file system of `path` until it takes no more, then gives back
// `pages` pages; false when the file system could not be filled.
bool fillLeaving(const std::filesystem::path& path, long pages) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::vector<char> block(kPage, 'x');
  off_t size = 0;
  for (;;) {
    const ssize_t n = ::write(fd, block.data(), block.size());
    if (n <= 0) break;
    size += n;
  }
  const bool full = errno == ENOSPC;
  const bool given = ::ftruncate(fd, size > pages * kPage ? size - pages * kPage : 0) == 0;
  ::close(fd);
  return full && given;
}

TEST(FullFileSystem, ATurnIntoANewYearStopsWithErrorTwentyEightReplacingNothingAndTheRetryRunsItOnce) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  // Mounts made from here on are this process's own.
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    GTEST_SKIP() << "no mount namespace of our own: " << std::strerror(errno);
  testing::TempDir scratch;
  const std::filesystem::path disk = scratch.path() / "disk";
  std::filesystem::create_directory(disk);
  const SmallFileSystem small(disk, "256k");
  if (!small.mounted()) GTEST_SKIP() << "tmpfs could not be mounted: " << std::strerror(errno);

  testing::TempDir reference;
  testing::writeGameBeforeTheTurn(reference.path(), 12);
  const DirectorySnapshot before = snapshotDirectory(reference.path());
  const DirectorySnapshot oldGame = testing::settledGameView(reference.path());
  testing::loadAndRunTheTurn(reference.path());
  const DirectorySnapshot newGame = testing::settledGameView(reference.path());

  const std::filesystem::path game = disk / "game";
  const std::filesystem::path filler = disk / "filler";
  int failures = 0;
  bool succeeded = false;
  for (long pages = 0; pages < 64 && !succeeded; ++pages) {
    SCOPED_TRACE(std::to_string(pages) + " pages free");
    std::filesystem::remove_all(game);
    std::filesystem::remove(filler);
    std::filesystem::create_directory(game);
    testing::restoreDirectory(game, before);
    ASSERT_TRUE(fillLeaving(filler, pages));
    bool failed = false;
    try {
      testing::loadAndRunTheTurn(game);
    } catch (const RuntimeError& error) {
      failed = true;
      EXPECT_TRUE(testing::namesAGameFileOrTheJournal(error.report(), 28)) << error.report();
    }
    std::filesystem::remove(filler);
    if (!failed) {
      succeeded = true;
      expectSame(testing::settledGameView(game), newGame);
      continue;
    }
    ++failures;
    expectSame(testing::settledGameView(game), oldGame);
    testing::loadAndRunTheTurn(game);
    expectSame(testing::settledGameView(game), newGame);
  }
  std::cout << "full file system: " << failures << " turns stopped by the full disk, each leaving the old game\n";
  // The turn's journal, written over the one the game kept, and the new
  // year's paper take six pages more than the game held.
  EXPECT_GE(failures, 6);
  EXPECT_TRUE(succeeded);
}

}  // namespace
}  // namespace realm
