#pragma once
#include <string>

#include "league/league_board.hpp"

// A board's LEAGUE.CFG as its reader takes it: every setting, the paths as
// given (relative ones are taken from the game directory when read).

namespace realm::league {

std::string boardSettingsText(const BoardSettings& settings);

}  // namespace realm::league
