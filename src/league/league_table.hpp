#pragma once
#include <string>
#include <vector>

#include "league/league_board.hpp"
#include "league/league_state.hpp"

// The league as callers, bulletins and the status command show it. Every
// line of these tables is at most kTableColumns wide, whatever the names
// and figures, so that it fits a terminal of 80 columns even where the
// terminal wraps at the 80th (a line of 80 and its CR LF would take two
// rows there and throw the "<More>" page count out).

namespace realm::league {

inline constexpr std::size_t kTableColumns = 79;
// The board's name in the table of worlds: its first 18 characters (the
// world's tag beside it tells the boards apart).
inline constexpr std::size_t kTableBoardWidth = 18;

// One world of the roster as the table of worlds shows it.
struct TableWorld {
  std::string tag;
  std::string board;      // the roster's name, uncut
  bool reported = false;  // false: no report yet, and the fields below are empty
  std::string gameDate;   // "DEC 2026", the month its last report is of
  std::string lastReport; // "2026-12-22", the calendar day that report was written
  bool silent = false;    // that day lies more than the board's silent days back
  long long worth = 0;    // the worth of its nations together
};

struct WorldTable {
  std::string title;  // "League ATLAS: The Atlas League"
  std::vector<TableWorld> worlds;  // in the roster's order
};

// Every world of the roster with its last report, "silent" after more than
// `silentDays` days (`today` is a day number, league/packet.hpp).
WorldTable worldTable(const LeagueBoard& board, const LeagueState& state, long long today);

// The table as text: the title, two heading lines, one line per world.
std::vector<std::string> worldTableLines(const WorldTable& table);
std::vector<std::string> worldTableLines(const LeagueBoard& board, const LeagueState& state, long long today);

// Every nation of every world by worth, highest first, with its board,
// under one heading line.
std::vector<std::string> standingsLines(const LeagueBoard& board, const LeagueState& state);

// Each world's latest headlines under its board's name.
std::vector<std::string> foreignPressLines(const LeagueBoard& board, const LeagueState& state);

}  // namespace realm::league
