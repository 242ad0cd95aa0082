#pragma once
#include <string>
#include <string_view>

#include "console/caller_identity.hpp"
#include "console/game.hpp"

namespace realm {

// True when TRASHCAN.RLM holds exactly this identity.
bool isBarred(const GameState& state, std::string_view identity);

// Shows and frees every message waiting for the nation, in file order;
// how many there were. The frees are held for the visit's save; past
// kMostHeldBytes of them, the world and the frees so far are saved.
int deliverMessages(Game& game, int recipient);

// The nation whose ruler carries this identity (compared cut to the 25
// characters a ruler's name holds); 0 for none.
int nationRuledBy(const GameState& state, std::string_view identity);

// Tells the sysop (game.tellSysop) when the caller rules no nation but the
// caller's real-name identity does: a game begun before the login name
// became the identity, which needs --identity=real.
void noteRealNameRuler(Game& game, std::string_view identity);

// Decides the caller's nation. Returns false when the caller is refused
// (barred, no nation free, or the offer declined); the refusal's line has
// been printed.
bool admitCaller(Game& game, std::string_view identity, bool barred);

}  // namespace realm
