#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "newgame/new_game.hpp"
#include "platform/files/checksum.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

// A file of the new game by its size and CRC-32.
struct GoldenFile {
  std::string name;
  std::uintmax_t size;
  std::uint32_t crc;

  bool operator==(const GoldenFile&) const = default;
};

// The line of kGolden that stands for `file`, to paste in when a change of
// the new game is meant.
std::string goldenLine(const GoldenFile& file) {
  char crc[16];
  std::snprintf(crc, sizeof crc, "0x%08x", file.crc);
  return "{\"" + file.name + "\", " + std::to_string(file.size) + ", " + crc + "},";
}

std::vector<GoldenFile> filesOf(const std::filesystem::path& directory) {
  std::vector<GoldenFile> files;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(directory)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    files.push_back({entry.path().filename().string(), bytes.size(),
                     crc32({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()})});
  }
  std::sort(files.begin(), files.end(), [](const GoldenFile& a, const GoldenFile& b) { return a.name < b.name; });
  return files;
}

// Every file of the new game of seed 2027, byte for byte. The figures come
// from the standard library's mt19937_64 and distributions, so a change of
// the world's rules, its record layout or the library shows here.
//
// To change the new game deliberately: run this test, check that only the
// files the change is meant to touch are named in its failure, and put the
// lines it prints in place of these.
const std::vector<GoldenFile> kGolden = {
    {"LASTYEAR.RLM", 0, 0x00000000},
    {"MESSAGES.RLM", 0, 0x00000000},
    {"NATIONS.RLM", 8880, 0x82c646c3},
    {"REALMHLD.JNL", 236, 0xdb87a1c6},
    {"REALMHLD.LCK", 0, 0x00000000},
    {"REGIONS.RLM", 10880, 0x0aaa5667},
    {"THISYEAR.RLM", 322, 0x7f12ecf8},
    {"TRASHCAN.RLM", 0, 0x00000000},
    {"WORLD.RLM", 183, 0x67e8a870},
};

TEST(NewGameGolden, TheGameOfAFixedSeedIsTheseBytes) {
  testing::TempDir dir;
  ASSERT_TRUE(writeNewGame(dir.path() / "game", 2027));
  const std::vector<GoldenFile> made = filesOf(dir.path() / "game");
  std::vector<std::string> madeNames, goldenNames;
  for (const GoldenFile& file : made) madeNames.push_back(file.name);
  for (const GoldenFile& file : kGolden) goldenNames.push_back(file.name);
  EXPECT_EQ(madeNames, goldenNames);
  for (const GoldenFile& want : kGolden) {
    auto got = std::find_if(made.begin(), made.end(), [&](const GoldenFile& f) { return f.name == want.name; });
    if (got == made.end()) continue;
    EXPECT_EQ(got->size, want.size) << want.name;
    EXPECT_EQ(got->crc, want.crc) << want.name;
  }
  if (made != kGolden) {
    std::string lines;
    for (const GoldenFile& file : made) lines += "    " + goldenLine(file) + "\n";
    ADD_FAILURE() << "the new game's files now:\n" << lines;
  }
}

}  // namespace
}  // namespace realm
