#pragma once
#include <string_view>

#include "console/game.hpp"

// "What nation?" and "what region?": the two pickers every command that acts
// on another nation or on a region goes through.

namespace realm {

// Asks for a nation, starting the question with `start`. Candidates are the
// nations whose posture passes `filter` (S, A, F, N, H, W); "?" lists them
// in `view` (I, D, E, W, R, C, P). After the call test game.commandAborted:
// only when it is clear does `chosen` hold a candidate.
void pickNation(Game& game, std::string_view start, int& chosen, char filter, char view);

// The same for regions; views D, W, T, R, P.
void pickRegion(Game& game, std::string_view start, int& chosen, char filter, char view);

// Whether a judged posture passes a filter letter, inverted when reversed.
bool matchesFilter(char posture, char filter, bool reversed);

// The one line printed when no nation or region passes the filter.
void reportNoCandidates(Game& game, char filter, bool reversed);

}  // namespace realm
