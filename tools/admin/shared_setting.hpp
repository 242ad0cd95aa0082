#pragma once
#include <filesystem>
#include <optional>
#include <ostream>

#include "admin/admin_status.hpp"
#include "world/game_state.hpp"

// Shared play, the game directory's setting: several callers in one world
// at once (its generation record is there) or one at a time (none).

namespace realm::admin {

// `shared on`, `shared off` and `shared status`, with the lock held: each
// says what it found and did.
AdminStatus turnSharedPlayOn(const GameState& state, std::ostream& out);
AdminStatus turnSharedPlayOff(const GameState& state, std::ostream& out);
AdminStatus showSharedPlay(const GameState& state, std::ostream& out);

// Under shared play, callers who are playing now: true, said so with
// their list, when there are any.
bool callersPlaying(const GameState& state, std::ostream& out);

// A nation a visit plays now is left alone: true, said so, when it is.
bool nationInPlay(const GameState& state, int nation, std::ostream& out);

}  // namespace realm::admin
