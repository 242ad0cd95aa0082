#pragma once
#include <filesystem>
#include <optional>

#include "league/league_board.hpp"
#include "platform/time/clock.hpp"
#include "platform/files/visit_lock.hpp"

// The commands of realmholds-league, each run in the game directory of a
// board of the league. Each gives the program's exit code.

namespace realm::league {

// The game's lock, waiting up to `waitSeconds` while a visit holds it; with
// it held, a commit a run cut off is completed before anything is read.
std::optional<VisitLock> waitForGameLock(const std::filesystem::path& gameDirectory, Clock& clock, int waitSeconds);

// Signs the outbox's packets and hands them to the mailer for the hub.
int runSend(const LeagueBoard& board, const std::filesystem::path& gameDirectory, Clock& clock, int waitSeconds);
// Applies the packets that arrived, in one commit of the game directory.
int runToss(const LeagueBoard& board, const std::filesystem::path& gameDirectory, Clock& clock, int waitSeconds);
// At the hub's board: forwards every good packet to every other member.
int runHub(const LeagueBoard& board);
// The league table on standard output.
int runStatus(const LeagueBoard& board, const std::filesystem::path& gameDirectory, Clock& clock);

}  // namespace realm::league
