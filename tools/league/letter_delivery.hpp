#pragma once
#include <map>
#include <string>

#include "league/league_board.hpp"
#include "league/league_log.hpp"
#include "league/league_state.hpp"
#include "league/packet_intake.hpp"
#include "world/game_state.hpp"

// The letters a toss delivers to this world's rulers as waiting messages,
// within the board's limits: at most lettersPerRun from one world in one
// toss and lettersPerDay from it on one day. The rest are refused, with a
// log line for each packet that loses letters; the packet still counts as
// applied, so the world's later packets go on. The day's count is kept in
// the sending world's entry of the league state, which reaches LEAGUE.DAT
// in the toss's commit with the messages it counts.

namespace realm::league {

class LetterDelivery {
 public:
  // `today` is a day number (league/packet.hpp) of the toss's clock.
  LetterDelivery(const LeagueBoard& board, const LeagueLog& log, GameState& game, long long today)
      : board_(board), log_(log), game_(game), today_(today) {}

  // Sends the letters of `packet` that are for this world, as far as the
  // limits allow, and counts them in `from` (the entry of the packet's
  // world); gives how many were sent.
  long long deliver(const CheckedPacket& packet, WorldEntry& from);

 private:
  const LeagueBoard& board_;
  const LeagueLog& log_;
  GameState& game_;
  long long today_;
  std::map<std::string, long long> thisRun_;  // letters sent, by world
};

}  // namespace realm::league
