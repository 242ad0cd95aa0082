// "realmholds --bulletins=DIR" as a BBS's event scheduler runs it: no
// caller, the game named with --game, the bulletins written, exit code 0.

#include <optional>

#include "game_directory.hpp"
#include "text/number_format.hpp"
#include "platform/files/visit_lock.hpp"
#include "support/fixture.hpp"

namespace realm::e2e {
namespace {

using testing::Child;

// No caller: standard input is /dev/null; what it writes is kept.
Child runBulletins(const std::filesystem::path& game, const std::filesystem::path& out) {
  // Only --game tells the door where the game is: the child gets no working directory of its own
  // here, and no drop file is named.
  return Child({.arguments = {kDoorProgram, "--game=" + game.string(), "--bulletins=" + out.string()}});
}

TEST(BulletinsRun, WritesTheFourBulletinsAndChangesNoGameFile) {
  testing::TempDir game;
  testing::TempDir scratch;
  makeGame(game.path(), 0);
  const std::map<std::string, std::string> before = gameFiles(game.path());
  // The test only names this directory and doesn't create it, so the run has to make it before it
  // can write the bulletins read below.
  const std::filesystem::path out = scratch.path() / "bulletins";

  Child run = runBulletins(game.path(), out);
  ASSERT_TRUE(run.started());
  EXPECT_TRUE(run.endWithin(kStepMs).exitedWith(0)) << run.describe();
  EXPECT_EQ(run.errors(), "");
  EXPECT_EQ(gameFiles(game.path()), before);
  EXPECT_TRUE(fileText(game.path() / "REALMHLD.LOG").ends_with("  (no caller)  no nation  bulletins written  0 min\n"));

  // The expected date and population are taken from the game itself, loaded after the run. The
  // date is refreshed before the texts below are built from it.
  GameState state;
  state.directory = game.path();
  loadWorld(state);
  refreshGameDate(state);
  const std::string status = fileText(out / "REALMST.TXT");
  EXPECT_TRUE(status.starts_with("World status as of " + state.gameDate + "\r\nWorld population:  " +
                                 formatNumber(state.world.worldPopulation(), 0) + "\r\n"))
      << status;
  // This file is compared whole, since without news its text is fully known. The status file above
  // is checked only by its first two lines.
  EXPECT_EQ(fileText(out / "REALMNWS.TXT"),
            "Realmholds news of " + state.gameDate + "\r\n\r\nNo news yet this month.\r\n");
  // Both ANSI versions have to begin by resetting the colours (ESC[0m) and clearing the screen
  // (ESC[2J).
  EXPECT_TRUE(fileText(out / "REALMST.ANS").starts_with("\x1b[0m\x1b[2J"));
  EXPECT_TRUE(fileText(out / "REALMNWS.ANS").starts_with("\x1b[0m\x1b[2J"));
}

TEST(BulletinsRun, WhileACallerPlaysNothingIsWrittenAndTheRunStillEndsWithZero) {
  testing::TempDir game;
  testing::TempDir scratch;
  makeGame(game.path(), 0);
  // The test process itself plays the other caller: it holds the lock in this variable until the
  // test ends, so the door finds the game taken for its whole run.
  std::optional<VisitLock> visit = VisitLock::tryAcquire(game.path());
  ASSERT_TRUE(visit.has_value());

  Child run = runBulletins(game.path(), scratch.path() / "bulletins");
  ASSERT_TRUE(run.started());
  EXPECT_TRUE(run.endWithin(kStepMs).exitedWith(0)) << run.describe();
  // With exit code 0 in this case too, the message on standard error is what tells a skipped run
  // from one that wrote its bulletins.
  EXPECT_EQ(run.errors(),
            "realmholds: Another caller is playing Realmholds right now; the bulletins were not written.\n");
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "bulletins"));
}

TEST(BulletinsRun, AGameDirectoryThatIsNotThereIsReported) {
  testing::TempDir scratch;
  Child run = runBulletins(scratch.path() / "nowhere", scratch.path() / "bulletins");
  ASSERT_TRUE(run.started());
  // Unlike a game that is merely busy, a missing one is a failure the scheduler can see in the
  // exit code.
  EXPECT_TRUE(run.endWithin(kStepMs).exitedWith(1)) << run.describe();
  EXPECT_TRUE(run.errors().starts_with("realmholds: Can't enter the game directory " +
                                       (scratch.path() / "nowhere").string()))
      << run.errors();
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "bulletins"));
}

}  // namespace
}  // namespace realm::e2e
