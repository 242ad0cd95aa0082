#pragma once
#include <filesystem>
#include <optional>

#include "league/flow_files.hpp"
#include "league/league_board.hpp"
#include "league/spool_records.hpp"
#include "platform/time/clock.hpp"
#include "platform/files/visit_lock.hpp"

// The commands of realmholds-league, each run in the game directory of a
// board of the league. Each gives the program's exit code.

namespace realm::league {

// The exit code of a run that left work for the next because a node's flow
// file stayed busy (sysexits' "try again later").
inline constexpr int kExitBusy = 75;

// What the command line sets for a run.
struct RunOptions {
  int waitSeconds = 10;  // the wait on a visit holding the game
  BusyRules busy;        // busy files, and the time of the run
  int keepDays = kDefaultKeepDays;
};

// The game's lock, waiting up to `waitSeconds` while a visit holds it; with
// it held, a commit a run cut off is completed before anything is read.
std::optional<VisitLock> waitForGameLock(const std::filesystem::path& gameDirectory, Clock& clock, int waitSeconds);

// Signs the outbox's packets and hands them to the mailer for the hub.
int runSend(const LeagueBoard& board, const std::filesystem::path& gameDirectory, Clock& clock, const RunOptions& options);
// Applies the packets that arrived, in one commit of the game directory.
int runToss(const LeagueBoard& board, const std::filesystem::path& gameDirectory, Clock& clock, const RunOptions& options);
// At the hub's board: forwards every good packet to every other member.
int runHub(const LeagueBoard& board, Clock& clock, const RunOptions& options);
// Sends the kept copies of `world`'s packets from `fromSequence` on again:
// at the hub to every member, elsewhere (this world's own) to the hub.
int runResend(const LeagueBoard& board, const std::string& world, long long fromSequence, Clock& clock,
              const RunOptions& options);
// The league table on standard output.
int runStatus(const LeagueBoard& board, const std::filesystem::path& gameDirectory, Clock& clock);

}  // namespace realm::league
