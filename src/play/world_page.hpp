#pragma once
#include <string>
#include <vector>

#include "world/game_state.hpp"

// The world page for the BBS's web site: one self-contained HTML5 page (no
// script, no file beside it, the chart as inline SVG) with the game date,
// the world figures and market report of the W command, the nation list as
// a table and as a bar chart of economic worth, and this month's news. Only
// the figures every player sees are on it; every name and news text is
// escaped, and code page 437 is written as UTF-8.

namespace realm {

inline constexpr const char* kWorldPageFile = "realmholds.html";

// The page, given this month's news lines.
std::string worldPage(const GameState& state, const std::vector<std::string>& news);

}  // namespace realm
