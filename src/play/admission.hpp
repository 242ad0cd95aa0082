#pragma once
#include <string>
#include <string_view>

#include "console/game.hpp"

namespace realm {

// The caller identity: the display name with every letter after the first
// of a word lowered (a character of code 64 or below ends a word), then " #1".
std::string callerIdentity(std::string_view displayName);

// True when TRASHCAN.RLM holds exactly this identity.
bool isBarred(const GameState& state, std::string_view identity);

// Shows and frees every message waiting for the nation, in file order.
void deliverMessages(Game& game, int recipient);

// Decides the caller's nation. Returns false when the caller is refused
// (barred, no nation free, or the offer declined); the refusal's line has
// been printed.
bool admitCaller(Game& game, std::string_view identity, bool barred);

}  // namespace realm
