/*
 * Tries the lock once, then keeps trying for a limited time only if the directory is set for
 * shared play.
 */
#include "world/game_lock.hpp"

#include "world/commit_generation.hpp"

namespace realm {

std::optional<VisitLock> takeGameLockBesideVisits(const std::filesystem::path& gameDirectory, Clock& clock,
                                                  long long waitMs) {
  if (std::optional<VisitLock> lock = VisitLock::tryAcquire(gameDirectory)) return lock;
  if (!sharedPlaySet(gameDirectory)) return std::nullopt;
  constexpr int kLookMs = 10;
  // Only the delays are counted: a waitMs of 25 gives three more tries, 0 gives none.
  for (long long waited = 0; waited < waitMs; waited += kLookMs) {
    clock.delay(kLookMs);
    if (std::optional<VisitLock> lock = VisitLock::tryAcquire(gameDirectory)) return lock;
  }
  return std::nullopt;
}

}  // namespace realm
