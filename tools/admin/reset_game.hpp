#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/time/clock.hpp"

// realmholds-admin DIR reset: a new game in place of the one in DIR.

namespace realm::admin {

// What reset asks before it changes anything, unless given --yes.
std::string resetQuestion(const std::string& directory);

// Writes the game files of the new game of `seed` over those in `directory`
// in one commit (the world files, empty message and barred-name stores,
// new papers), then notes "reset" in the visit log at `clock`'s time.
// Every other file is left as it is: the door's settings, the help and text
// files, the visit log's lines, the league's settings, state and outbox
// (whose sequence numbers the other boards go by). The caller holds the
// game's lock with the journal settled. A commit that fails throws the
// run-time error, and the old game is as it was.
void resetGame(const std::filesystem::path& directory, std::uint64_t seed, Clock& clock);

}  // namespace realm::admin
