#pragma once
#include <string>
#include <string_view>

#include "console/caller_identity.hpp"
#include "console/game.hpp"

namespace realm {

// True when TRASHCAN.RLM holds exactly this identity.
bool isBarred(const GameState& state, std::string_view identity);

// Shows and frees every message waiting for the nation, in file order.
void deliverMessages(Game& game, int recipient);

// Decides the caller's nation. Returns false when the caller is refused
// (barred, no nation free, or the offer declined); the refusal's line has
// been printed.
bool admitCaller(Game& game, std::string_view identity, bool barred);

}  // namespace realm
