/*
 * Checks how the visit lock is taken, refused and released, and how it reports a lock file it
 * cannot use. A lock held elsewhere gives an empty optional, while an unusable lock file or
 * directory throws a RuntimeError with the system error number. The lock lasts as long as the
 * object returned, so the tests release it by resetting the optional. Two tests depend on the
 * account: one is skipped for root and the other for everyone else.
 */
#include "platform/files/visit_lock.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "platform/files/runtime_error.hpp"
#include "support/fixture.hpp"
#include "support/child_process.hpp"

namespace realm {
namespace {

TEST(VisitLock, OneVisitAtATime) {
  testing::TempDir dir;
  std::optional<VisitLock> first = VisitLock::tryAcquire(dir.path());
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / kLockFileName));
  EXPECT_FALSE(VisitLock::tryAcquire(dir.path()).has_value());
  // Destroying the held object frees the lock, but the lock file need not go away for the next
  // attempt to succeed.
  first.reset();
  EXPECT_TRUE(VisitLock::tryAcquire(dir.path()).has_value());
}

// A lock file that cannot be made or is no plain file stops the door with
// the run-time report naming it; nothing is followed or waited for.
TEST(VisitLock, ALockFileThatIsNoPlainFileStopsWithTheReport) {
  struct Row {
    const char* what;
    // Puts the obstacle in place before the lock is tried; the second directory serves only the
    // symlink row, as a place outside the game.
    void (*prepare)(const std::filesystem::path& game, const std::filesystem::path& elsewhere);
    int code;
  };
  const Row kRows[] = {
      {"a directory of that name",
       [](const std::filesystem::path& game, const std::filesystem::path&) {
         std::filesystem::create_directory(game / kLockFileName);
       },
       EISDIR},
      {"a FIFO of that name",
       [](const std::filesystem::path& game, const std::filesystem::path&) {
         ASSERT_EQ(mkfifo((game / kLockFileName).c_str(), 0644), 0);
       },
       ENOENT},
      {"a symlink to a file elsewhere",
       [](const std::filesystem::path& game, const std::filesystem::path& elsewhere) {
         // The target does not exist, so the link dangles. Opening it with creation and following
         // the link would make the file, which the check after the attempt would find.
         std::filesystem::create_symlink(elsewhere / "target", game / kLockFileName);
       },
       ELOOP},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    testing::TempDir game;
    testing::TempDir elsewhere;
    row.prepare(game.path(), elsewhere.path());
    try {
      VisitLock::tryAcquire(game.path());
      ADD_FAILURE() << "the lock was taken";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), row.code);
      // The report carries the bare file name, not the path of the game directory.
      EXPECT_EQ(error.where(), kLockFileName);
    }
    EXPECT_FALSE(std::filesystem::exists(elsewhere.path() / "target"));
  }
}

TEST(VisitLock, AReadOnlyGameDirectoryStopsWithTheReport) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  testing::TempDir game;
  // Without write permission no new entry can be made, so creating the lock file fails with
  // EACCES.
  std::filesystem::permissions(game.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  try {
    VisitLock::tryAcquire(game.path());
    ADD_FAILURE() << "the lock was taken";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), EACCES);
    EXPECT_EQ(error.where(), kLockFileName);
  }
  std::filesystem::permissions(game.path(), std::filesystem::perms::owner_all);
}

// The new-game program run as root leaves a lock file of root's beside the
// game; the door's account, which may only read it, still locks with it.
TEST(VisitLock, ALockFileOfAnotherAccountThatCanBeReadLocks) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to take another account";
  testing::TempDir game;
  // The directory is open to all, so that the mode of the lock file alone decides what the other
  // account can do.
  std::filesystem::permissions(game.path(), std::filesystem::perms::all);
  std::optional<VisitLock> roots = VisitLock::tryAcquire(game.path());
  ASSERT_TRUE(roots);
  // Root's lock has to be released first, or the child would be refused for that reason and return
  // 3.
  roots.reset();
  // Sets the mode outright, whatever the umask left: the owner may write, others may only read.
  ASSERT_EQ(chmod((game.path() / kLockFileName).c_str(), 0644), 0);
  // Giving up root cannot be undone, so it happens in a child process. Its exit code tells which
  // step failed: 2 for the change of account, 3 for the first lock, 4 if a second lock was granted
  // while the first was held.
  const testing::ChildEnd end = testing::runInChild(
      [&] {
        // The group goes first, because after setuid the process no longer has the right to change
        // it.
        if (setgid(65534) != 0 || setuid(65534) != 0) return 2;
        std::optional<VisitLock> nobodys = VisitLock::tryAcquire(game.path());
        if (!nobodys) return 3;
        return VisitLock::tryAcquire(game.path()) ? 4 : 0;  // and it holds
      },
      5000);
  EXPECT_TRUE(end.exitedWith(0)) << testing::describe(end);
}

}  // namespace
}  // namespace realm
