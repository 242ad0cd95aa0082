#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/files/runtime_error.hpp"
#include "support/caller_line.hpp"
#include "support/child_process.hpp"
#include "support/fixture.hpp"
#include "support/game_snapshot.hpp"
#include "world/game_commit.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

// Every record of a saved generation carries the generation's number, so a
// file mixing two saves shows.
void markGeneration(GameState& state, int generation) {
  for (int n = 1; n <= kNations; ++n) state.nation(n).setTreasury(generation);
  for (int r = 1; r <= kRegions; ++r) state.region(r).setMen(generation);
  state.world.setYear(generation);
}

// A child saves generation after generation and tells the parent through a
// pipe as each one begins; the parent kills it with SIGKILL at the k-th
// notice, for k varying over many rounds, and then loads what is on disk.
// Mended: the three files were replaced one after another, so a kill
// between two renames left new nations and regions beside an old world
// record; every file the load finds is now of one generation.
TEST(KilledDuringSave, NeverLeavesAShortTornOrUnloadableWorld) {
  testing::TempDir dir;
  GameState state;
  state.directory = dir.path();
  testing::makeFixtureWorld(state);
  markGeneration(state, 1);
  saveWorld(state);

  for (int round = 0; round < 40; ++round) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    testing::Descriptor notices(ends[0]);
    testing::Descriptor noticing(ends[1]);
    testing::Child child = testing::Child::fork([&]() -> int {
      notices.reset();
      for (int generation = 2;; ++generation) {
        markGeneration(state, generation);
        char tick = 1;
        if (write(noticing.get(), &tick, 1) != 1) return 1;
        saveWorld(state);
      }
    });
    ASSERT_TRUE(child.started());
    noticing.reset();
    int wanted = 1 + round % 7;
    char tick;
    for (int seen = 0; seen < wanted;) {
      pollfd ready{notices.get(), POLLIN, 0};
      if (poll(&ready, 1, testing::kStepMs) != 1 || read(notices.get(), &tick, 1) != 1) break;
      ++seen;
    }
    child.signal(SIGKILL);
    child.endWithin(testing::kStepMs);
    notices.reset();

    GameState loaded;
    loaded.directory = dir.path();
    ASSERT_NO_THROW(loadWorld(loaded, nullptr)) << "round " << round;
    EXPECT_EQ(std::filesystem::file_size(dir.path() / kNationsFile), 20u * NationRecord::kSize);
    EXPECT_EQ(std::filesystem::file_size(dir.path() / kRegionsFile), 80u * RegionRecord::kSize);
    EXPECT_EQ(std::filesystem::file_size(dir.path() / kWorldFile), WorldRecord::kSize);
    double nations = loaded.nation(1).treasury();
    for (int n = 2; n <= kNations; ++n) ASSERT_EQ(loaded.nation(n).treasury(), nations) << "round " << round;
    for (int r = 1; r <= kRegions; ++r) ASSERT_EQ(loaded.region(r).men(), nations) << "round " << round;
    ASSERT_EQ(loaded.world.year(), nations) << "round " << round;
    // The load has completed or cleared away what the kill left: no staged
    // file, and the journal, if any, settled.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      if (entry.path().filename() == kJournalFile) continue;
      EXPECT_EQ(entry.path().extension(), ".RLM") << entry.path() << " round " << round;
    }
    EXPECT_FALSE(testing::gameView(testing::snapshotDirectory(dir.path())).contains(kJournalFile)) << round;
  }
}

}  // namespace
}  // namespace realm
