/*
 * Exercises fixed-length record files, whole-file replacement, the visit lock and the directory
 * commit against real files, with a new temporary directory for each case. Most failure checks go
 * through errorCodeOf, which turns a thrown RuntimeError into its number and, on request, its
 * report text, so one expectation can pin both. The write limits are tested through both routes, a
 * direct append and a commit, and the file's size on disk is then compared with what it was.
 */
#include "platform/files/typed_file.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <fstream>

#include "platform/files/directory_commit.hpp"
#include "platform/files/game_file_size.hpp"
#include "platform/files/runtime_error.hpp"
#include "platform/files/visit_lock.hpp"
#include "support/fixture.hpp"
#include "support/faulty_file_system.hpp"

namespace realm {
namespace {

using testing::TempDir;
using Record = std::array<std::uint8_t, 4>;

// Returns 0 when the action throws nothing; an exception other than RuntimeError passes through
// and fails the test. The report is assigned only on a throw, so after a success it still holds
// whatever an earlier call put there.
int errorCodeOf(const std::function<void()>& action, std::string* report = nullptr) {
  try {
    action();
  } catch (const RuntimeError& error) {
    if (report) *report = error.report();
    return error.code();
  }
  return 0;
}

TEST(TypedFile, WritesReadsAppendsAndCounts) {
  TempDir dir;
  TypedFile file = TypedFile::create(dir.path() / "DATA.RLM", 4);
  file.append(Record{1, 2, 3, 4});
  file.append(Record{5, 6, 7, 8});
  // Overwrites the first record in place, so the count below stays 2 rather than becoming 3.
  file.write(0, Record{9, 9, 9, 9});
  EXPECT_EQ(file.recordCount(), 2);
  Record back{};
  file.read(1, back);
  EXPECT_EQ(back, (Record{5, 6, 7, 8}));
  file.close();
  auto all = readAllRecords(dir.path() / "DATA.RLM", 4);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], (std::vector<std::uint8_t>{9, 9, 9, 9}));
}

TEST(TypedFile, FailuresCarryTheSystemErrorNumberAndTheRecord) {
  TempDir dir;
  std::string report;
  EXPECT_EQ(errorCodeOf([&] { TypedFile::openExisting(dir.path() / "NONE.RLM", 4); }, &report), 2);
  EXPECT_EQ(report.rfind("Runtime error 2 at NONE.RLM", 0), 0u) << report;

  TypedFile file = TypedFile::create(dir.path() / "SHORT.RLM", 4);
  file.append(Record{});
  Record back{};
  // Record indexes start at 0 but reports count from 1: with one record in the file, read(1) asks
  // for the second and is reported as record 2.
  EXPECT_EQ(errorCodeOf([&] { file.read(1, back); }, &report), 100);
  EXPECT_EQ(report, "Runtime error 100 at SHORT.RLM record 2.");
}

TEST(TypedFile, AFullDiskIsErrorTwentyEight) {
  TempDir dir;
  TypedFile file = TypedFile::create(dir.path() / "FULL.RLM", 4);
  testing::FaultyFileSystem disk;
  // Room for 2 bytes of a 4-byte record, so the append cannot complete. The file is created
  // beforehand, outside the substituted file system, which leaves the append as the only step that
  // can fail.
  disk.setSpaceLeft(2);
  const SubstituteFileSystem full(disk);
  int code = errorCodeOf([&] { file.append(Record{1, 2, 3, 4}); });
  EXPECT_EQ(code, 28);
}

TEST(TypedFile, RemoveAndRenameTolerateWhatTheyShould) {
  TempDir dir;
  EXPECT_EQ(errorCodeOf([&] { removeFileIfPresent(dir.path() / "GONE.RLM"); }), 0);
  // Unlike removal, a rename needs its source: a missing one is error 2 (ENOENT).
  EXPECT_EQ(errorCodeOf([&] { renameFile(dir.path() / "GONE.RLM", dir.path() / "ELSE.RLM"); }), 2);
}

TEST(ReplaceFileAtomically, ReplacesTheBytesAndKeepsTheOldFilesPermissions) {
  TempDir dir;
  const std::filesystem::path path = dir.path() / "SHARED.RLM";
  const std::uint8_t first[] = {1, 2, 3};
  const std::uint8_t second[] = {4, 5};
  replaceFileAtomically(path, first);
  namespace fs = std::filesystem;
  // Group write is a permission that a common umask takes from new files, so it survives only if
  // the replacement carries the old mode over.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::group_write);
  replaceFileAtomically(path, second);
  // Read as one-byte records, the file must be exactly 4 and 5; a third record would be a leftover
  // of the longer first content.
  EXPECT_EQ(readAllRecords(path, 1), (std::vector<std::vector<std::uint8_t>>{{4}, {5}}));
  EXPECT_EQ(fs::status(path).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write);
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(VisitLock, OnlyOneVisitAtATime) {
  TempDir dir;
  auto first = VisitLock::tryAcquire(dir.path());
  ASSERT_TRUE(first.has_value());
  // Both attempts come from one process, so the lock must also exclude its own holder's process.
  // The first lock has to stay alive in its optional until the reset below releases it.
  EXPECT_FALSE(VisitLock::tryAcquire(dir.path()).has_value());
  first.reset();
  EXPECT_TRUE(VisitLock::tryAcquire(dir.path()).has_value());
}

}  // namespace
}  // namespace realm

namespace realm {
namespace {

// A file larger than any game file grows to (a sparse 64 GiB store, say) is
// damaged: opening it stops with the run-time report naming it, before a
// read that would hold the game for minutes. One at the bound opens.
TEST(TypedFile, AFileLargerThanAnyGameFileIsDamaged) {
  struct Row {
    const char* what;
    long long size;
    int code;
  };
  const Row kRows[] = {
      {"64 GiB", 64LL << 30, kShortRead},
      {"one byte past the bound", kLargestGameFile + 1, kShortRead},
      {"at the bound", kLargestGameFile, 0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const std::filesystem::path path = dir.path() / "MESSAGES.RLM";
    std::ofstream(path).close();
    // Sets the length without writing data, so even the 64 GiB row needs hardly any disk space
    // where the file system supports sparse files.
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(row.size));
    std::string report;
    EXPECT_EQ(errorCodeOf([&] { TypedFile::openExisting(path, 165).close(); }, &report), row.code);
    if (row.code != 0) {
      EXPECT_EQ(report, "Runtime error 100 at MESSAGES.RLM.");
    }
  }
}

// Nothing the game writes grows a file past the bound: such a write, or a
// commit's, stops with error 27 (file too large) and changes nothing.
TEST(TypedFile, NoWriteGrowsAFilePastTheLargestGameFile) {
  TempDir dir;
  const std::filesystem::path path = dir.path() / "MESSAGES.RLM";
  std::ofstream(path).close();
  // The largest whole number of 165-byte records within the bound. Less than one record of room
  // remains, so one more append must pass the bound; a bound of 1000, for example, would give 990,
  // and the append would reach 1155.
  const long long size = kLargestGameFile / 165 * 165;
  std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size));
  const std::array<std::uint8_t, 165> record{};
  TypedFile file = TypedFile::openExisting(path, 165);
  std::string report;
  EXPECT_EQ(errorCodeOf([&] { file.append(record); }, &report), EFBIG);
  EXPECT_EQ(report, "Runtime error 27 at MESSAGES.RLM record " + std::to_string(size / 165 + 1) + ".");
  file.close();
  EXPECT_EQ(static_cast<long long>(std::filesystem::file_size(path)), size);

  static const char* const kNames[] = {"MESSAGES.RLM"};
  {
    DirectoryCommit commit(dir.path(), "REALMHLD.JNL", kNames);
    // The commit takes a byte offset, not a record index, so size means the end of the file. The
    // refused write must leave nothing behind for the commit() that follows: the file keeps its
    // length and no journal remains.
    EXPECT_EQ(errorCodeOf([&] { commit.write("MESSAGES.RLM", size, record); }), EFBIG);
    commit.commit();
  }
  EXPECT_EQ(static_cast<long long>(std::filesystem::file_size(path)), size);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "REALMHLD.JNL"));
}

}  // namespace
}  // namespace realm
