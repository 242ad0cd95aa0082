#include "door/common/small_file.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/file_writes.hpp"
#include "platform/files/runtime_error.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

// The two small-file readers differ in what they do with a file longer than
// their limit: the start-up files are cut, the others refused.
TEST(SmallFile, ALongFileIsCutByOneReaderAndRefusedByTheOther) {
  testing::TempDir dir;
  const std::filesystem::path path = dir.path() / "long";
  std::ofstream(path, std::ios::binary) << "0123456789";

  EXPECT_EQ(readSmallFileCut(path, "long", 4), "0123");
  EXPECT_EQ(readSmallFileCut(path, "long", 10), "0123456789");
  EXPECT_EQ(readSmallFileWhole(path, 10, "long"), "0123456789");
  try {
    readSmallFileWhole(path, 4, "long");
    ADD_FAILURE() << "a file longer than the limit was read";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), kShortRead);
    EXPECT_EQ(error.where(), "long");
  }
}

TEST(SmallFile, NoFileIsNothingForBoth) {
  testing::TempDir dir;
  EXPECT_EQ(readSmallFileCut(dir.path() / "none", "none"), std::nullopt);
  EXPECT_EQ(readSmallFileWhole(dir.path() / "none", 10, "none"), std::nullopt);
}

}  // namespace
}  // namespace realm
