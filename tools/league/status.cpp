/*
 * Prints the world table and then the standings from the league state on disk. It takes no game
 * lock and commits nothing, unlike send and toss.
 */
#include "league/commands.hpp"

#include <iostream>

#include "league/league_table.hpp"
#include "league/world_report.hpp"

namespace realm::league {

int runStatus(const LeagueBoard& board, const std::filesystem::path& gameDirectory, Clock& clock) {
  GameState game;
  game.directory = gameDirectory;
  const LeagueState state = pendingLeagueState(game);
  const CalendarDate today = clock.today();
  // dayNumber takes the date as text; its result is used untested, relying on the clock's date
  // being one it accepts.
  const long long day = *dayNumber(dateText(today.year, today.month, today.day));
  for (const std::string& line : worldTableLines(board, state, day)) std::cout << line << "\n";
  std::cout << "\n";
  for (const std::string& line : standingsLines(board, state)) std::cout << line << "\n";
  return 0;
}

}  // namespace realm::league
