#include "league/commands.hpp"

#include <iostream>

#include "league/league_table.hpp"
#include "league/packet_intake.hpp"
#include "league/world_report.hpp"

namespace realm::league {

namespace {

// Where the missing packet of `world` is kept: the hub keeps what it
// forwarded and its own; a world's own board keeps what it sent.
std::string mendLine(const LeagueBoard& board, const std::string& world, const Stall& stall) {
  const std::string command = "realmholds-league resend " + world + " " + std::to_string(stall.waitsFor);
  const std::string boardOf = board.roster.world(world) ? board.roster.world(world)->board : world;
  std::string where;
  if (board.isHub())
    where = "at " + world + "'s board (" + boardOf + ")";
  else if (world == board.roster.hub)
    where = "at the hub's board (" + boardOf + ")";
  else
    where = "at the hub's board, or at " + world + "'s (" + boardOf + ") when the hub keeps no copy";
  return "Stalled: this board waits for " + world + "'s sequence " + std::to_string(stall.waitsFor) + " since " +
         stall.since + "; to mend, run `" + command + "` " + where + ".";
}

}  // namespace

int runStatus(const LeagueBoard& board, const std::filesystem::path& gameDirectory, Clock& clock) {
  GameState game;
  game.directory = gameDirectory;
  const LeagueState state = pendingLeagueState(game);
  const CalendarDate today = clock.today();
  const long long day = *dayNumber(dateText(today.year, today.month, today.day));
  for (const std::string& line : worldTableLines(board, state, day)) std::cout << line << "\n";
  std::cout << "\n";
  for (const std::string& line : standingsLines(board, state)) std::cout << line << "\n";
  // A stall the state has since passed (a sysop's own mend) is no more.
  std::vector<std::string> stalled;
  for (const auto& [world, stall] : readStalls(board, leagueLog(board))) {
    const auto entry = state.worlds.find(world);
    if (entry == state.worlds.end() || entry->second.sequence < stall.waitsFor)
      stalled.push_back(mendLine(board, world, stall));
  }
  if (!stalled.empty()) std::cout << "\n";
  for (const std::string& line : stalled) std::cout << line << "\n";
  return 0;
}

}  // namespace realm::league
