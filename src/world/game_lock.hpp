#pragma once
#include <filesystem>
#include <optional>

#include "platform/files/visit_lock.hpp"
#include "platform/time/clock.hpp"

namespace realm {

// A run beside the visits (the bulletins, realmholds-admin) takes the
// game's lock at once; under shared play, where a visit holds it only for
// a command, it looks again every 10 ms for up to `waitMs`. None when
// another run still holds it.
std::optional<VisitLock> takeGameLockBesideVisits(const std::filesystem::path& gameDirectory, Clock& clock,
                                                  long long waitMs);

// Longer than any command a caller types, short of one idle inside it.
inline constexpr long long kBesideVisitsWaitMs = 10'000;

}  // namespace realm
