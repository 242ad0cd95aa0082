#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "league/league_board.hpp"
#include "platform/time/clock.hpp"

// The hub's keeping of the roster: roster add, remove and list. Each
// change reads the roster and replaces it whole under the roster's lock.

namespace realm::league {

// What roster add takes beside the world and its key.
struct RosterMember {
  std::optional<std::string> board;    // the board's name; the world's tag unless given
  std::optional<std::string> address;  // its FTN address (needed)
};

int runRosterAdd(const LeagueBoard& board, const std::string& world, const std::string& key,
                 const RosterMember& member, Clock& clock, int waitSeconds, std::ostream& out);
int runRosterRemove(const LeagueBoard& board, const std::string& world, Clock& clock, int waitSeconds,
                    std::ostream& out);
// One line a world, at most 79 columns: tag, board, address, the first 16
// hex digits of its key, and "hub" for the hub's.
int runRosterList(const LeagueBoard& board, std::ostream& out);

// The lines of `list`.
std::vector<std::string> rosterLines(const Roster& roster);

}  // namespace realm::league
