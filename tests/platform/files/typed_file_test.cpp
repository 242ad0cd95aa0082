/*
 * Checks typed record files, the remove, rename and atomic replace helpers, and the visit lock
 * against real files, with a new temporary directory for each test. Expected failures go through
 * one helper that turns a thrown RuntimeError into its number, so success and failure are compared
 * in the same way. The simulated disk space is state outside any file object, so the test that
 * lowers it has to set it again itself.
 */
#include "platform/files/typed_file.hpp"

#include <gtest/gtest.h>

#include <array>

#include "platform/files/runtime_error.hpp"
#include "platform/files/visit_lock.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

using testing::TempDir;
using Record = std::array<std::uint8_t, 4>;

// Returns 0 when the action ends normally, otherwise the code of the RuntimeError it threw. The
// report is written only on such a throw, so a string reused across calls keeps its earlier text
// after a success. Exceptions of other types pass through to the test.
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
  // Records are numbered from 0 in calls but from 1 in the report. With one record in the file,
  // index 1 is just past the end and is reported as record 2.
  EXPECT_EQ(errorCodeOf([&] { file.read(1, back); }, &report), 100);
  EXPECT_EQ(report, "Runtime error 100 at SHORT.RLM record 2.");
}

TEST(TypedFile, AFullDiskIsErrorTwentyEight) {
  TempDir dir;
  TypedFile file = TypedFile::create(dir.path() / "FULL.RLM", 4);
  simulateDiskSpace(2);
  int code = errorCodeOf([&] { file.append(Record{1, 2, 3, 4}); });
  simulateDiskSpace(-1);
  EXPECT_EQ(code, 28);
}

TEST(TypedFile, RemoveAndRenameTolerateWhatTheyShould) {
  TempDir dir;
  EXPECT_EQ(errorCodeOf([&] { removeFileIfPresent(dir.path() / "GONE.RLM"); }), 0);
  EXPECT_EQ(errorCodeOf([&] { renameFile(dir.path() / "GONE.RLM", dir.path() / "ELSE.RLM"); }), 2);
}

TEST(ReplaceFileAtomically, ReplacesTheBytesAndKeepsTheOldFilesPermissions) {
  TempDir dir;
  const std::filesystem::path path = dir.path() / "SHARED.RLM";
  const std::uint8_t first[] = {1, 2, 3};
  const std::uint8_t second[] = {4, 5};
  replaceFileAtomically(path, first);
  namespace fs = std::filesystem;
  // Mode 0660 differs from the 0644 that a new file commonly gets under umask 022, so a
  // replacement that did not carry the old mode over would show up below.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::group_write);
  replaceFileAtomically(path, second);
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
  // This attempt comes from the same process, so the lock has to exclude a second holder even
  // there.
  EXPECT_FALSE(VisitLock::tryAcquire(dir.path()).has_value());
  first.reset();
  EXPECT_TRUE(VisitLock::tryAcquire(dir.path()).has_value());
}

}  // namespace
}  // namespace realm
