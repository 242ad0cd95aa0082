/*
 * Builds a small, fixed game in a temporary directory for tests to play on. The world is first
 * filled in memory with the same values every time, then written out as game files, and the
 * directory is removed with its owner. Further helpers add a message straight to its file or
 * commit the writes a state is holding.
 */
#include "support/fixture.hpp"

#include <stdlib.h>

#include <stdexcept>

#include "platform/files/typed_file.hpp"
#include "world/message_record.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace realm::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "realm-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real name afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code, remove_all reports a failed removal there instead of throwing a filesystem
  // error out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void makeFixtureWorld(GameState& state) {
  for (int n = 1; n <= kNations; ++n) {
    NationRecord& nation = state.nation(n);
    nation = NationRecord{};
    nation.setLeaderName(kLeaderless);
    nation.setNationName(std::string("Nation") + static_cast<char>('A' + n - 1));
    nation.setForce(kTroops, 10000);
    nation.setForce(kTanks, 100);
    nation.setForce(kPlanes, 50);
    nation.setForce(kShips, 20);
    for (int j = 1; j <= kNations; ++j) nation.setRelation(j, j == n ? 'S' : 'N');
    nation.setSocialSpending(5);
    nation.setTreasury(10000000);
    nation.setIntelligenceAccuracy(50);
    nation.setTaxRate(20);
    nation.setAttacksLeft(5);
    nation.setSpyOperationsLeft(5);
    nation.setLastNewsMonth(1);
    for (int k = 1; k <= kCommodities; ++k) {
      nation.setDomesticStockpile(k, 1000);
      nation.setTradeStockpile(k, 100);
      nation.setAskingPrice(k, 100);
      nation.setExportImportLevel(k, 0);
    }
  }
  for (int r = 1; r <= kRegions; ++r) {
    RegionRecord& region = state.region(r);
    region = RegionRecord{};
    region.setRegionName("Region" + std::to_string(r));
    for (int k = 1; k <= kCommodities; ++k) region.setDevelopment(k, 10);
    region.setMen(30000);
    region.setWomenAndKids(60000);
    // Four regions to a nation in order: regions 1 to 4 go to nation 1, region 5 to (5 - 1) / 4 +
    // 1 = 2.
    region.setOwner((r - 1) / 4 + 1);
  }
  // Blanks the whole world record, so anything kept in it has to be set after this line.
  state.world = WorldRecord{};
  state.world.setMaintenanceDate("26/12/22");
  state.world.setMonth(1);
  state.world.setYear(2000);
  recomputeWorldPopulation(state);
  refreshGameDate(state);
}

void writeGameFiles(GameState& state) {
  TypedFile::create(state.file(kMessagesFile), MessageRecord::kSize).close();
  TypedFile::create(state.file(kTrashcanFile), TrashcanRecord::kSize).close();
  TypedFile news = TypedFile::create(state.file(kThisYearFile), NewsLine::kSize);
  news.close();
  // The news file must exist by now, and the month must already be set in `state`, as it picks the
  // second line: month 1 takes entry 1 of the table, not entry 0.
  writeNews(state, kYearHeading);
  writeNews(state, kMonthNames[static_cast<std::size_t>(state.world.month())]);
  saveWorld(state);
}

std::vector<std::string> newsLines(const GameState& state, const char* file) {
  return readNewsFile(state, file);
}

TestGame::TestGame(int player) {
  // Set before the files are written, since their paths are asked of `state`.
  state.directory = dir.path();
  makeFixtureWorld(state);
  writeGameFiles(state);
  state.playerNation = player;
}

void appendRawMessage(const GameState& state, std::string_view text, int sender, int recipient) {
  MessageRecord record;
  record.setText(text);
  record.setSender(sender);
  record.setRecipient(recipient);
  TypedFile file = TypedFile::openExisting(state.file(kMessagesFile), MessageRecord::kSize);
  file.append(record.bytes());
  file.close();
}

void commitHeldWrites(GameState& state) {
  GameDirectoryCommit commit(state.directory);
  stageHeldWrites(commit, state);
  commit.commit();
  // Emptied only after the commit returns; if it throws, the state still holds its writes.
  state.held = HeldWrites{};
}

}  // namespace realm::testing
