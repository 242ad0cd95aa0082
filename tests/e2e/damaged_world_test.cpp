#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "support/fixture.hpp"
#include "visit_steps.hpp"
#include "world/game_state.hpp"
#include "world/nation_record.hpp"
#include "world/region_record.hpp"
#include "world/tables.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

using e2e::ChildEnd;
using e2e::DoorVisit;

using Damage = std::function<void(const std::filesystem::path& dir)>;

void cutFile(const std::filesystem::path& path, std::size_t length) { std::filesystem::resize_file(path, length); }

// Sets the little-endian integer at `offset` of record `record` (from 1).
void setInteger(const std::filesystem::path& path, std::size_t recordSize, int record, std::size_t offset,
                int value) {
  std::string bytes = e2e::fileText(path);
  const std::size_t at = (record - 1) * recordSize + offset;
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
  e2e::writeFile(path, bytes);
}

struct DamageCase {
  const char* name;
  Damage damage;
  // The report, given the damaged directory (for record numbers that
  // depend on what the warm-up left).
  std::function<std::string(const std::filesystem::path&)> report;
  int code;
};

std::function<std::string(const std::filesystem::path&)> fixed(std::string report) {
  return [report](const std::filesystem::path&) { return report; };
}

const std::vector<DamageCase>& damageCases() {
  static const std::vector<DamageCase> kCases = {
      // A nation file cut in the middle of its sixth record.
      {"short nations", [](const auto& dir) { cutFile(dir / kNationsFile, NationRecord::kSize * 5 + 100); },
       fixed("Runtime error 100 at NATIONS.RLM record 6."), 100},
      // An empty nation file.
      {"empty nations", [](const auto& dir) { cutFile(dir / kNationsFile, 0); },
       fixed("Runtime error 100 at NATIONS.RLM record 1."), 100},
      // A region file one byte short.
      {"short regions",
       [](const auto& dir) { cutFile(dir / kRegionsFile, RegionRecord::kSize * kRegions - 1); },
       fixed("Runtime error 100 at REGIONS.RLM record 80."), 100},
      // Region 7 owned by nobody.
      {"owner zero", [](const auto& dir) { setInteger(dir / kRegionsFile, RegionRecord::kSize, 7, 134, 0); },
       fixed("Runtime error 100 at REGIONS.RLM record 7."), 100},
      // Region 80 owned by a 21st nation.
      {"owner past the nations",
       [](const auto& dir) { setInteger(dir / kRegionsFile, RegionRecord::kSize, 80, 134, 21); },
       fixed("Runtime error 100 at REGIONS.RLM record 80."), 100},
      // Region 1 owned by a negative nation.
      {"negative owner", [](const auto& dir) { setInteger(dir / kRegionsFile, RegionRecord::kSize, 1, 134, -3); },
       fixed("Runtime error 100 at REGIONS.RLM record 1."), 100},
      // The world record half there.
      {"short world", [](const auto& dir) { cutFile(dir / kWorldFile, 10); },
       fixed("Runtime error 100 at WORLD.RLM record 1."), 100},
      // No world record file at all.
      {"missing world", [](const auto& dir) { std::filesystem::remove(dir / kWorldFile); },
       fixed("Runtime error 2 at WORLD.RLM."), 2},
  };
  return kCases;
}

struct DamagedRun {
  ChildEnd end;
  std::string said;    // the caller's screen
  std::string errors;  // the door's standard error
};

DamagedRun visit(const std::filesystem::path& dir) {
  DamagedRun run;
  DoorVisit door = e2e::startDoor(dir);
  if (!door.started()) return run;
  if (door.caller().waitFor("(-*-)")) door.caller().type("x");
  run.end = door.end(10000);
  run.said = door.caller().plain();
  run.errors = door.door().errors();
  return run;
}

TEST(DamagedWorld, StopsWithTheRuntimeReportAndItsCodeAndWritesNothing) {
  testing::TempDir scratch;
  const std::filesystem::path game = scratch.path() / "game";
  std::filesystem::create_directory(game);
  ASSERT_TRUE(e2e::warmUp(game));

  const auto& cases = damageCases();
  std::vector<std::filesystem::path> dirs;
  std::vector<std::map<std::string, std::string>> damaged;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    dirs.push_back(scratch.path() / ("case" + std::to_string(i)));
    std::filesystem::copy(game, dirs.back());
    cases[i].damage(dirs.back());
    damaged.push_back(e2e::gameFiles(dirs.back()));
  }
  std::vector<DamagedRun> runs(cases.size());
  {
    std::vector<std::jthread> visits;
    for (std::size_t i = 0; i < cases.size(); ++i)
      visits.emplace_back([&, i] { runs[i] = visit(dirs[i]); });
  }

  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const ChildEnd& end = runs[i].end;
    ASSERT_TRUE(end.ended) << runs[i].said;
    EXPECT_EQ(end.signal, 0) << "signal " << end.signal;
    EXPECT_EQ(end.code, cases[i].code);
    const std::string report = cases[i].report(dirs[i]);
    const std::string& errors = runs[i].errors;
    EXPECT_NE(("\n" + errors).find("\n" + report + "\n"), std::string::npos) << errors;
    // The report is the sysop's: the caller is not shown it.
    EXPECT_EQ(runs[i].said.find("Runtime error"), std::string::npos) << runs[i].said;
    EXPECT_EQ(e2e::gameFiles(dirs[i]), damaged[i]);
  }
}

// Length bytes past their fields read as the fields' full length: the
// visit goes on, shows the names and saves a world that loads.
TEST(DamagedWorld, NameLengthsPastTheirFieldsAreReadAsTheWholeFieldAndTheVisitGoesOn) {
  testing::TempDir scratch;
  const std::filesystem::path game = scratch.path() / "game";
  std::filesystem::create_directory(game);
  ASSERT_TRUE(e2e::warmUp(game));
  std::string nations = e2e::fileText(game / kNationsFile);
  for (int n = 0; n < kNations; ++n) nations[n * NationRecord::kSize + 26] = '\xff';
  e2e::writeFile(game / kNationsFile, nations);
  std::string regions = e2e::fileText(game / kRegionsFile);
  for (int r = 0; r < kRegions; ++r) regions[r * RegionRecord::kSize] = '\xff';
  e2e::writeFile(game / kRegionsFile, regions);

  DoorVisit door = e2e::startDoor(game);
  ASSERT_TRUE(door.started());
  e2e::Connection& caller = door.caller();
  const e2e::VisitStep visit[] = {
      {"(-*-)", "x"}, {"W,?] ", "W"}, {"See nation list? ", "Y"}, {"<More>", "x"}, {"W,?] ", "S"},
      {"T,V,?] ", "V"}, {"T,V,?] ", "Q"}, {"W,?] ", "Q"}, {"sure? ", "Y"},
  };
  for (const auto& step : visit) {
    ASSERT_TRUE(caller.waitFor(step.prompt)) << door.describe();
    ASSERT_TRUE(caller.type(step.keys));
  }
  const ChildEnd end = door.end(10000);
  ASSERT_TRUE(end.ended && end.exited) << door.describe();
  EXPECT_EQ(end.code, 0);
  GameState state;
  state.directory = game;
  EXPECT_NO_THROW(loadWorld(state));
}

}  // namespace
}  // namespace realm
