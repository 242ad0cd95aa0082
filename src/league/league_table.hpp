#pragma once
#include <optional>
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

// One nation of the league's standings.
struct Standing {
  long long worth = 0;
  std::string name;
  std::string board;  // the roster's name of its world's board
  std::string world;  // its world's tag
  int number = 0;     // its number in its world
};

// Every nation of every reported world by worth, highest first (a tie in
// the roster's order), and the counts that go with them.
struct Standings {
  std::string title;       // "League ATLAS: The Atlas League"
  std::size_t worlds = 0;  // on the roster
  std::size_t reported = 0;
  std::size_t rulers = 0;  // nations with a ruler: the league's callers
  std::vector<Standing> nations;
};

// The first nations of the standings the caller, the bulletins and the
// world page show, and the nations above and below the caller's own.
inline constexpr std::size_t kTopNations = 10;
inline constexpr std::size_t kNeighbours = 2;

Standings leagueStandings(const LeagueBoard& board, const LeagueState& state);

// Where the nation `number` of the world `world` stands (from 0); none
// when its world has not reported it.
std::optional<std::size_t> standingOf(const Standings& standings, const std::string& world, int number);

// "10,000 nations on 500 worlds (498 reported), 3120 with a ruler."
std::string standingsCountLine(const Standings& standings);

// The whole standings under one heading line.
std::vector<std::string> standingsLines(const Standings& standings);
std::vector<std::string> standingsLines(const LeagueBoard& board, const LeagueState& state);

// The standings on one screen: the count line, the heading, the first
// kTopNations and, when `place` is given, that nation with kNeighbours
// either side ("..." between where they do not run on) and a line with
// its place; a table no longer than those rows, whole. At most 19 lines,
// whatever the league's size.
std::vector<std::string> standingsScreenLines(const Standings& standings, std::optional<std::size_t> place);
// True when standingsScreenLines leaves some nation out.
bool standingsScreenShort(const Standings& standings, std::optional<std::size_t> place);

// The top of the league as the bulletins show it: the title, the count
// line, the heading and the first kTopNations.
std::vector<std::string> standingsTopLines(const Standings& standings);

// A world of the foreign press: another board's world that has reported.
struct PressWorld {
  std::string board;
  std::string gameDate;  // "MAR 2027"
  const std::vector<std::string>* headlines;  // into the league state
};

// The other worlds with a report, in the roster's order.
std::vector<PressWorld> pressWorlds(const LeagueBoard& board, const LeagueState& state);

// The numbered list of those worlds, one line each with its game date and
// the number of its headlines.
std::vector<std::string> pressListLines(const std::vector<PressWorld>& worlds);

// One world's headlines under its board's name.
std::vector<std::string> pressLines(const PressWorld& world);

}  // namespace realm::league
