/*
 * Builds new worlds from fixed seeds and checks that they are fit to play: fields within range,
 * names distinct, regions owned and the calendar at its start. The first three tests look at a
 * world made in memory by buildNewWorld. The last two go through writeNewGame, reading the files
 * back and comparing them with a world built from the same seed or with files written by another
 * run. Each test makes its own state or temporary directory, so none depends on another having
 * run.
 */
#include "newgame/new_game.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "play/admission.hpp"
#include "support/fixture.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

// Binary mode keeps line ends untranslated, so equal results mean equal bytes on disk. A file that
// cannot be opened gives an empty vector, not an error.
std::vector<char> fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both bounds are included. The record fields are doubles, so a count such as 2.5 would fit the
// range and only the trunc comparison rejects it; NaN fails as well, since it equals nothing.
bool wholeAndWithin(double value, double low, double high) {
  return value == std::trunc(value) && value >= low && value <= high;
}

// Several seeds, so a rule that holds only by luck of one draw shows.
constexpr std::uint64_t kSeeds[] = {0, 1, 7, 1234, 987654321};

TEST(NewGame, EveryNationIsLeaderlessNamedAndWithinTheRangesOfItsFields) {
  for (std::uint64_t seed : kSeeds) {
    GameState state;
    buildNewWorld(state, seed);
    std::set<std::string> names;
    for (int n = 1; n <= kNations; ++n) {
      const NationRecord& nation = state.nation(n);
      SCOPED_TRACE("seed " + std::to_string(seed) + " nation " + std::to_string(n));
      // This exact name is the mark of a nation without a ruler.
      EXPECT_EQ(nation.leaderName(), "&&&");
      EXPECT_GE(nation.nationName().size(), 3u);
      EXPECT_LE(nation.bytes()[26], 25);
      names.insert(nation.nationName());
      // The relation to itself is S and to the others N: nation 3 has S at j = 3 and N at the
      // other nineteen places.
      for (int j = 1; j <= kNations; ++j) EXPECT_EQ(nation.relation(j), j == n ? 'S' : 'N') << j;
      for (int k = 1; k <= 4; ++k) EXPECT_TRUE(wholeAndWithin(nation.force(k), 1, 1e6)) << k;
      for (int k = 1; k <= 5; ++k) EXPECT_TRUE(wholeAndWithin(nation.nuclearForce(k), 0, 1e3)) << k;
      EXPECT_TRUE(wholeAndWithin(nation.nuclearDefense(), 0, 99));
      for (int k = 1; k <= 3; ++k) EXPECT_TRUE(wholeAndWithin(nation.retaliationLevel(k), 0, 100)) << k;
      EXPECT_TRUE(wholeAndWithin(nation.socialSpending(), 0, 20));
      EXPECT_GT(nation.treasury(), 0);
      EXPECT_TRUE(wholeAndWithin(nation.intelligenceAccuracy(), 0, 99));
      for (int j = 1; j <= kNations; ++j) EXPECT_EQ(nation.embargoShips(j), 0) << j;
      // The two bounds together leave only month 1 when the world starts in January.
      EXPECT_GE(nation.lastNewsMonth(), 1);
      EXPECT_LE(nation.lastNewsMonth(), state.world.month());
      EXPECT_EQ(nation.attacksLeft(), 5);
      EXPECT_GE(nation.spyOperationsLeft(), 5);
      EXPECT_LE(nation.spyOperationsLeft(), 9);
      for (int k = 1; k <= kCommodities; ++k) {
        EXPECT_TRUE(wholeAndWithin(nation.domesticStockpile(k), 0, 1e9)) << k;
        EXPECT_TRUE(wholeAndWithin(nation.tradeStockpile(k), 0, 1e9)) << k;
        EXPECT_GT(nation.askingPrice(k), 0) << k;
        EXPECT_EQ(nation.exportImportLevel(k), 0) << k;
      }
      EXPECT_TRUE(wholeAndWithin(nation.taxRate(), 0, 100));
      EXPECT_GE(countRegions(state, n), 1) << "a leaderless nation is offered with its regions";
    }
    // The set drops repeats, so one name given to two nations makes it smaller than kNations.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kNations)) << "seed " << seed;
  }
}

TEST(NewGame, EveryRegionHasAnOwnerAPopulationAndAName) {
  for (std::uint64_t seed : kSeeds) {
    GameState state;
    buildNewWorld(state, seed);
    std::set<std::string> names;
    for (int r = 1; r <= kRegions; ++r) {
      const RegionRecord& region = state.region(r);
      SCOPED_TRACE("seed " + std::to_string(seed) + " region " + std::to_string(r));
      EXPECT_GE(region.owner(), 1);
      EXPECT_LE(region.owner(), kNations);
      EXPECT_FALSE(region.regionName().empty());
      EXPECT_LE(region.bytes()[0], 25);
      names.insert(region.regionName());
      for (int k = 1; k <= kCommodities; ++k) {
        EXPECT_TRUE(wholeAndWithin(region.development(k), 0, 1e6)) << k;
        EXPECT_EQ(region.credits(k), 0) << k;
      }
      // The lower bound is 1 here, not 0 as for development, so no region may start without men or
      // without women and kids.
      EXPECT_TRUE(wholeAndWithin(region.men(), 1, 1e9));
      EXPECT_TRUE(wholeAndWithin(region.womenAndKids(), 1, 1e9));
      // Calm from the start: rebels are far fewer than the men who hold them.
      EXPECT_LT(region.rebelForce(kTroops), region.men());
      // Starts at 2 because the troop force, checked above, may be more than zero; the other kinds
      // must be absent.
      for (int k = 2; k <= 4; ++k) EXPECT_EQ(region.rebelForce(k), 0) << k;
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kRegions)) << "seed " << seed;
  }
}

TEST(NewGame, TheWorldStartsInJanuaryWithItsPopulationCountedAndTheTurnDue) {
  GameState state;
  buildNewWorld(state, 3);
  EXPECT_EQ(state.world.month(), 1);
  EXPECT_EQ(state.world.radiationLevel(), 0);
  EXPECT_EQ(state.world.falloutCover(), 0);
  EXPECT_EQ(state.world.maintenanceDate(), "");  // the first caller's day runs the turn
  EXPECT_EQ(state.gameDate, gameDateText(1, state.world.year()));
  // The stored total is kept before the recount overwrites it. The comparison is exact, so the
  // generator has to arrive at the very sum the recount does, and the check for more than zero
  // stops two empty totals from passing.
  double population = state.world.worldPopulation();
  recomputeWorldPopulation(state);
  EXPECT_EQ(state.world.worldPopulation(), population);
  EXPECT_GT(population, 0);
}

TEST(NewGame, TheSevenFilesHoldTheWorldEmptyStoresAndThisYearsHeadings) {
  testing::TempDir dir;
  // The test does not create the "game" directory, so writeNewGame has to make it.
  writeNewGame(dir.path() / "game", 42);
  GameState loaded;
  loaded.directory = dir.path() / "game";
  loadWorld(loaded);

  GameState built;
  buildNewWorld(built, 42);
  // Comparing whole records covers every byte, including fields that no accessor here reads, and
  // tests the writing and the loading together.
  for (int n = 1; n <= kNations; ++n) EXPECT_EQ(loaded.nation(n).bytes(), built.nation(n).bytes()) << n;
  for (int r = 1; r <= kRegions; ++r) EXPECT_EQ(loaded.region(r).bytes(), built.region(r).bytes()) << r;
  EXPECT_EQ(loaded.world.bytes(), built.world.bytes());

  // The files are bare fixed-length records with no header: 20 nations of 444 bytes make 8880, and
  // 80 regions of 136 bytes make 10880.
  EXPECT_EQ(std::filesystem::file_size(loaded.file(kNationsFile)), 20u * 444u);
  EXPECT_EQ(std::filesystem::file_size(loaded.file(kRegionsFile)), 80u * 136u);
  EXPECT_EQ(std::filesystem::file_size(loaded.file(kWorldFile)), 183u);
  // file_size throws for a file that does not exist, so a size of 0 also proves that the empty
  // store was created.
  EXPECT_EQ(std::filesystem::file_size(loaded.file(kMessagesFile)), 0u);
  EXPECT_EQ(std::filesystem::file_size(loaded.file(kTrashcanFile)), 0u);
  EXPECT_EQ(std::filesystem::file_size(loaded.file(kLastYearFile)), 0u);
  EXPECT_EQ(readNewsFile(loaded, kThisYearFile),
            (std::vector<std::string>{"--International News Agency Monthly Compendium--", "JAN"}));
  EXPECT_FALSE(isBarred(loaded, "John Doe #1"));
  EXPECT_TRUE(readMessages(loaded).empty());
}

TEST(NewGame, TheSameSeedGivesTheSameFilesAndAnotherSeedAnotherWorld) {
  testing::TempDir dir;
  writeNewGame(dir.path() / "a", 5);
  writeNewGame(dir.path() / "b", 5);
  writeNewGame(dir.path() / "c", 6);
  for (const char* name : {kNationsFile, kRegionsFile, kWorldFile, kThisYearFile})
    EXPECT_EQ(fileBytes(dir.path() / "a" / name), fileBytes(dir.path() / "b" / name)) << name;
  // One differing file is enough to show that the seed matters, and the regions are the ones
  // compared.
  EXPECT_NE(fileBytes(dir.path() / "a" / kRegionsFile), fileBytes(dir.path() / "c" / kRegionsFile));
}

}  // namespace
}  // namespace realm
