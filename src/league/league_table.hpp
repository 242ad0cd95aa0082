#pragma once
#include <string>
#include <vector>

#include "league/league_board.hpp"
#include "league/league_state.hpp"

// The league as callers, bulletins and the status command show it.

namespace realm::league {

// One line per world of the roster: its tag, board, game date and the
// date of its last report, "silent" after more than `silentDays` days
// (`today` is a day number, league/packet.hpp), and its nations' worth.
std::vector<std::string> worldTableLines(const LeagueBoard& board, const LeagueState& state, long long today);

// Every nation of every world by worth, highest first, with its board.
std::vector<std::string> standingsLines(const LeagueBoard& board, const LeagueState& state);

// Each world's latest headlines under its board's name.
std::vector<std::string> foreignPressLines(const LeagueBoard& board, const LeagueState& state);

}  // namespace realm::league
