/*
 * Checks that a world written to disk comes back unchanged, and that damaged, absent or unwritable
 * files stop with the right RuntimeError. The fixture fills one GameState, saveWorld writes it,
 * and a second GameState pointed at the same directory loads it, so whatever is compared has
 * passed through the files. The failure tests cut a file short, save a bad owner, save nothing or
 * shrink the disk, then check the error's code or report.
 */
#include "world/world_files.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <numeric>

#include "platform/files/runtime_error.hpp"
#include "platform/files/typed_file.hpp"
#include "support/fixture.hpp"
#include "support/faulty_file_system.hpp"

namespace realm {
namespace {

using testing::TempDir;

std::vector<char> fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct WorldFiles : ::testing::Test {
  TempDir dir;
  GameState state;
  void SetUp() override {
    state.directory = dir.path();
    testing::makeFixtureWorld(state);
  }
};

TEST_F(WorldFiles, SaveThenLoadGivesBackTheSameStateByteForByte) {
  // Stray bytes after a string's length and behind a zero exponent.
  state.nation(3).bytes()[40] = 0xAB;
  // With byte 156 at zero the treasury must read as 0.0 whatever byte 160 holds, while the byte
  // comparison still demands that 0x5A survives the trip.
  state.nation(3).bytes()[156] = 0;
  state.nation(3).bytes()[160] = 0x5A;
  state.region(80).bytes()[20] = 0xCD;
  state.world.bytes()[100] = 0xEF;
  saveWorld(state);

  GameState loaded;
  loaded.directory = dir.path();
  int dots = 0;
  loadWorld(loaded, [&] { ++dots; });
  EXPECT_EQ(dots, 3);
  for (int n = 1; n <= kNations; ++n) EXPECT_EQ(loaded.nation(n).bytes(), state.nation(n).bytes()) << n;
  for (int r = 1; r <= kRegions; ++r) EXPECT_EQ(loaded.region(r).bytes(), state.region(r).bytes()) << r;
  EXPECT_EQ(loaded.world.bytes(), state.world.bytes());
  EXPECT_EQ(loaded.nation(3).treasury(), 0.0);

  // Saving what was loaded must write the same file again. The sizes are exact: 20 nations of 444
  // bytes make 8880, and 80 regions of 136 bytes make 10880.
  auto nations = fileBytes(state.file(kNationsFile));
  saveWorld(loaded);
  EXPECT_EQ(fileBytes(state.file(kNationsFile)), nations);
  EXPECT_EQ(nations.size(), 20u * 444u);
  EXPECT_EQ(fileBytes(state.file(kRegionsFile)).size(), 80u * 136u);
  EXPECT_EQ(fileBytes(state.file(kWorldFile)).size(), 183u);
}

TEST_F(WorldFiles, RecordsBeyondTheCountsAreIgnored) {
  saveWorld(state);
  TypedFile file = TypedFile::openExisting(state.file(kNationsFile), NationRecord::kSize);
  NationRecord extra;
  extra.setNationName("Atlantis");
  // This becomes record 21, behind the saved nations. Nation 20 must still be the fixture's
  // NationT, T being the twentieth letter.
  file.append(extra.bytes());
  file.close();
  GameState loaded;
  loaded.directory = dir.path();
  loadWorld(loaded, nullptr);
  EXPECT_EQ(loaded.nation(20).nationName(), "NationT");
}

TEST_F(WorldFiles, ANationsFileOfNineteenRecordsStopsWithTheRunTimeReport) {
  saveWorld(state);
  // The cut falls on a record boundary, so record 20 is absent altogether, not half there. The
  // report counts records from 1.
  std::filesystem::resize_file(state.file(kNationsFile), 19 * NationRecord::kSize);
  GameState loaded;
  loaded.directory = dir.path();
  try {
    loadWorld(loaded, nullptr);
    FAIL() << "a short NATIONS.RLM must stop the program";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), 100);
    EXPECT_EQ(error.report(), "Runtime error 100 at NATIONS.RLM record 20.");
  }
}

TEST_F(WorldFiles, AMissingFileStopsWithItsSystemErrorNumber) {
  GameState loaded;
  loaded.directory = dir.path();
  try {
    loadWorld(loaded, nullptr);
    FAIL();
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), 2);
  }
}

TEST_F(WorldFiles, ARegionOwnedByNoNationStopsLikeAnUnreadableRecord) {
  // Owner 21 is one past the last nation. The save accepts it; the load is what refuses it, naming
  // the region's record.
  state.region(7).setOwner(21);
  saveWorld(state);
  GameState loaded;
  loaded.directory = dir.path();
  try {
    loadWorld(loaded, nullptr);
    FAIL();
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.report(), "Runtime error 100 at REGIONS.RLM record 7.");
  }
}

TEST_F(WorldFiles, MendedAFullDiskDuringTheSaveLeavesTheOldWorldFilesWhole) {
  saveWorld(state);
  auto before = fileBytes(state.file(kNationsFile));
  state.nation(1).setTreasury(1);
  // Less than the one record that changed.
  try {
    testing::FaultyFileSystem disk;
    disk.setSpaceLeft(200);
    const SubstituteFileSystem full(disk);
    saveWorld(state);
    FAIL() << "the full disk must stop the save";
  } catch (const RuntimeError& error) {
    // 28 is the system's number for no space left on the device.
    EXPECT_EQ(error.code(), 28);
  }
  EXPECT_EQ(fileBytes(state.file(kNationsFile)), before);
  // A leftover of the failed save, such as a partly written file under another extension, fails
  // here.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().extension(), ".RLM") << entry.path();
}

}  // namespace
}  // namespace realm
