/*
 * Tries for the game's lock about once a second until the wait is used up.
 */
#include "league/commands.hpp"

#include "world/game_commit.hpp"

namespace realm::league {

std::optional<VisitLock> waitForGameLock(const std::filesystem::path& gameDirectory, Clock& clock, int waitSeconds) {
  for (int waited = 0;; ++waited) {
    if (std::optional<VisitLock> lock = VisitLock::tryAcquire(gameDirectory)) {
      completeInterruptedGameCommit(gameDirectory);
      return lock;
    }
    // Tested after the try: 0 still gives one try, 3 gives four.
    if (waited >= waitSeconds) return std::nullopt;
    clock.delay(1000);
  }
}

}  // namespace realm::league
