#pragma once
#include <optional>
#include <string>
#include <vector>

#include "league/league_board.hpp"
#include "league/league_state.hpp"
#include "league/packet.hpp"
#include "world/game_state.hpp"

// What the game writes for the league: the monthly turn's world report and
// the letters of a visit. Each is put in the outbox as this world's next
// packet, in the save that ends the turn or the visit (GameState's
// wholeFiles), so it reaches the game directory with that commit or not at
// all.

namespace realm::league {

// The world as a report: every nation's number, name, ruler, regions,
// worth and population, and the month's headlines (the first of them when
// there are more than a packet holds).
WorldReport worldReport(const GameState& state, const std::vector<std::string>& headlines);

// The league state and the outbox as the next save will leave them.
LeagueState pendingLeagueState(const GameState& state);
Outbox pendingOutbox(const GameState& state);

// Puts the report in the outbox as the next packet, and makes it this
// world's own entry of the league state. `today` is "YYYY-MM-DD".
void queueWorldReport(GameState& state, const LeagueBoard& board, const std::vector<std::string>& headlines,
                      const std::string& today);

// Puts a letter in the outbox as the next packet.
void queueLetter(GameState& state, const LeagueBoard& board, const Letter& letter, const std::string& today);

// The label a delivered letter starts with: "<nation> of <board>: ".
std::string letterLabel(const std::string& nationName, const std::string& board);

}  // namespace realm::league
