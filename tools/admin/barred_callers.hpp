#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "world/game_state.hpp"

// The barred-names file, TRASHCAN.RLM, seen by the sysop: the callers who
// abdicated, found by the names the sysop knows them by.

namespace realm::admin {

// The identities a caller's name stands for in the file, compared as the
// game compares them (whole text, letter case kept): the identity the game
// makes of the name as a drop file gives it (upper-cased, cut to the 25
// characters of a display name, then "Mary Jones #1"), and the name itself,
// for a sysop who gives the identity as the file holds it.
std::vector<std::string> barredIdentities(std::string_view name);

// How many records of TRASHCAN.RLM hold one of the identities.
long countBarred(const GameState& state, const std::vector<std::string>& identities);

// The identities of the records whose name, the identity without its
// " #1", is `realName` as people write names (letter case and runs of
// blanks aside), for a caller the sysop knows by the real name. Each
// identity once, and at most two: enough to tell one caller from several.
std::vector<std::string> barredByRealName(const GameState& state, std::string_view realName);

// Calls visit with the identity of every record of TRASHCAN.RLM, in the
// file's order; how many there were.
long forEachBarred(const GameState& state, const std::function<void(const std::string&)>& visit);

// Replaces TRASHCAN.RLM, in one commit of the game directory, by its
// records without those holding one of the identities (the others in their
// order, byte for byte). How many were taken out.
long removeBarred(const GameState& state, const std::vector<std::string>& identities);

}  // namespace realm::admin
