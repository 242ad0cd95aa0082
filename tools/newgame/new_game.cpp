#include "newgame/new_game.hpp"

#include <array>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "platform/files/directory_owner.hpp"
#include "platform/files/presence_board.hpp"
#include "platform/files/visit_lock.hpp"

#include "world/arithmetic.hpp"
#include "world/game_commit.hpp"
#include "world/world_files.hpp"

namespace realm {

namespace {

constexpr std::array<const char*, kNations> kNationNames = {
    "Avalon",    "Brevania",  "Caldoria", "Dunmark",  "Estoria",  "Felgrave", "Gorvanth",
    "Halvoria",  "Istrand",   "Jorvalle", "Kestmoor", "Lunavar",  "Marrowen", "Norvask",
    "Oskarth",   "Pellandor", "Quillary", "Rostavia", "Sylmaria", "Tarnhold"};

constexpr std::array<const char*, 16> kPlaceStarts = {"Ash", "Bel", "Cor", "Dra", "Eld", "Fen",
                                                      "Gal", "Hol", "Ir",  "Kar", "Lor", "Mor",
                                                      "Nor", "Or",  "Sar", "Vel"};
constexpr std::array<const char*, 20> kPlaceEnds = {
    "wick",  "mere",  "dale",  "ford",  "haven", "moor",  "crest", "field", "gate", "holm",
    "march", "reach", "shire", "stead", "vale",  "watch", "wood",  "fell",  "port", "ridge"};

// One engine serves the whole world, so adding, removing or reordering a draw changes every value
// drawn after it for the same seed. The standard fixes the engine's sequence but not the
// distributions' algorithms, so a seed repeats its world under the same standard library.
class Draws {
 public:
  explicit Draws(std::uint64_t seed) : engine_(seed) {}
  double between(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(engine_);
  }
  // Both ends are included: whole(0, 10) draws from 0 up to 11 and rounds down, giving 0 to 10.
  double whole(double low, double high) { return std::floor(between(low, high + 1)); }
  int index(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }

 private:
  std::mt19937_64 engine_;
};

using UsedPlaceNames = std::array<bool, kPlaceStarts.size() * kPlaceEnds.size()>;

// Nation n at its start: a name, no leader, drawn forces, treasury and
// stockpiles.
void startNation(NationRecord& nation, int n, Draws& draw) {
  nation = NationRecord{};
  nation.setLeaderName(kLeaderless);
  nation.setNationName(kNationNames[static_cast<std::size_t>(n - 1)]);
  nation.setForce(kTroops, draw.whole(20000, 80000));
  nation.setForce(kTanks, draw.whole(200, 900));
  nation.setForce(kPlanes, draw.whole(50, 400));
  nation.setForce(kShips, draw.whole(15, 60));
  for (int k = 1; k <= 5; ++k) nation.setNuclearForce(k, 0);
  nation.setNuclearForce(kMinutemanSilos, draw.whole(0, 10));
  nation.setNuclearDefense(draw.whole(0, 10));
  nation.setRetaliationLevel(1, 100);
  nation.setRetaliationLevel(2, 50);
  nation.setRetaliationLevel(3, 0);
  for (int j = 1; j <= kNations; ++j) nation.setRelation(j, j == n ? 'S' : 'N');
  nation.setSocialSpending(5);
  nation.setTreasury(draw.whole(20, 60) * 1000000);
  nation.setIntelligenceAccuracy(50);
  // Nobody has read a paper yet: it starts with the first month.
  nation.setLastNewsMonth(1);
  nation.setAttacksLeft(5);
  for (int k = 1; k <= kCommodities; ++k) {
    nation.setDomesticStockpile(k, draw.whole(500, 3000));
    nation.setTradeStockpile(k, draw.whole(0, 500));
    nation.setAskingPrice(k, draw.whole(20, 60) * 100 * (k <= 4 ? 1 : 3));
    nation.setExportImportLevel(k, 0);
  }
  nation.setTaxRate(20);
  nation.setSpyOperationsLeft(5);
}

// Region r at its start: a place name not yet used, drawn development and
// people, and the nation whose four regions it is one of.
void startRegion(RegionRecord& region, int r, Draws& draw, UsedPlaceNames& used) {
  region = RegionRecord{};
  int pick = 0;
  do pick = draw.index(static_cast<int>(used.size()));
  while (used[static_cast<std::size_t>(pick)]);
  used[static_cast<std::size_t>(pick)] = true;
  region.setRegionName(std::string(kPlaceStarts[static_cast<std::size_t>(pick) / kPlaceEnds.size()]) +
                       kPlaceEnds[static_cast<std::size_t>(pick) % kPlaceEnds.size()]);
  for (int k = 1; k <= kCommodities; ++k) {
    region.setDevelopment(k, draw.whole(2, k <= 4 ? 40 : 20));
    region.setCredits(k, 0);
  }
  double people = draw.whole(200, 900) * 1000;
  region.setMen(wholePart(people * draw.between(0.25, 0.4)));
  region.setWomenAndKids(people - region.men());
  region.setRebelForce(kTroops, draw.whole(0, 500));
  region.setOwner((r - 1) / 4 + 1);
}

// The first month of the year 2000, with no radiation.
void startWorld(WorldRecord& world) {
  world = WorldRecord{};
  world.setRadiationLevel(0);
  world.setFalloutCover(0);
  world.setMaintenanceDate("");
  world.setMonth(1);
  world.setYear(2000);
}

}  // namespace

void buildNewWorld(GameState& state, std::uint64_t seed) {
  Draws draw(seed);
  for (int n = 1; n <= kNations; ++n) startNation(state.nation(n), n, draw);
  UsedPlaceNames used{};
  for (int r = 1; r <= kRegions; ++r) startRegion(state.region(r), r, draw, used);
  startWorld(state.world);
  recomputeWorldPopulation(state);
  refreshGameDate(state);
}

bool writeNewGame(const std::filesystem::path& directory, std::uint64_t seed) {
  // A game directory made anew takes the owner of the one it is made in.
  std::error_code unmade;
  makeDirectories(directory, unmade);
  if (unmade) throw std::filesystem::filesystem_error("cannot make the game directory", directory, unmade);
  // The new game is made only when no visit holds the lock: a visit's save
  // at its end would put the old world back over it.
  // Under shared play the callers playing now are visits too.
  const std::optional<VisitLock> lock = VisitLock::tryAcquire(directory);
  if (!lock || !visitsPresent(directory).empty()) return false;
  writeNewGameInPlace(directory, seed);
  return true;
}

void writeNewGameInPlace(const std::filesystem::path& directory, std::uint64_t seed) {
  GameState state;
  state.directory = directory;
  buildNewWorld(state, seed);
  writeNewGameFiles(state);
}

void writeNewGameFiles(const GameState& state) {
  // The seven files are one commit: a new game made over an old one never
  // mixes the two, and a run cut off leaves the old game.
  GameDirectoryCommit commit(state.directory);
  stageWorldFiles(commit, state);
  commit.stage(kMessagesFile);
  commit.stage(kTrashcanFile);
  commit.stage(kLastYearFile);
  NewFile& paper = commit.stage(kThisYearFile);
  // The month number indexes the name table directly, with no subtraction, so a new world's month
  // 1 takes entry 1.
  for (std::string_view text : {kYearHeading, kMonthNames[static_cast<std::size_t>(state.world.month())]}) {
    NewsLine line;
    line.setLine(text);
    paper.append(line.bytes());
  }
  commit.commit();
}

}  // namespace realm
