#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "league/league_board.hpp"
#include "league/league_log.hpp"

// What the league program remembers between runs in its spool, beside the
// packets: each a small file replaced whole, never part of the game.
//
//   forwarded.json  at the hub: each world's highest sequence forwarded
//   stalled.json    each world whose packets wait for a missing one: the
//                   sequence missing and the day it was first missed
//   noticed         the inbound's names already logged as no packet taken
//                   (one a line, in hex: a name may hold any byte)
//   sent/           the packets this board sent (and, at the hub,
//                   forwarded), kept for a while to be sent again

namespace realm::league {

// Kept copies go after this many days unless told otherwise, and never
// more than kMaxKeptPackets are kept.
inline constexpr int kDefaultKeepDays = 60;
inline constexpr std::size_t kMaxKeptPackets = 5000;

using ForwardMarks = std::map<std::string, long long>;
// The records, or empty ones with a log line when damaged (each is written
// again whole by the next run that changes it).
ForwardMarks readForwardMarks(const LeagueBoard& board, const LeagueLog& log);
void writeForwardMarks(const LeagueBoard& board, const ForwardMarks& marks);

struct Stall {
  long long waitsFor = 0;  // the sequence missing
  std::string since;       // "YYYY-MM-DD"
  bool operator==(const Stall&) const = default;
};
using Stalls = std::map<std::string, Stall>;
Stalls readStalls(const LeagueBoard& board, const LeagueLog& log);
void writeStalls(const LeagueBoard& board, const Stalls& stalls);

std::set<std::string> readNoticed(const LeagueBoard& board);
void writeNoticed(const LeagueBoard& board, const std::set<std::string>& names);

std::filesystem::path keptDirectory(const LeagueBoard& board);
// Keeps `bytes` as the copy of the packet named `name`.
void keepCopy(const LeagueBoard& board, const std::string& name, const std::string& bytes);
// Keeps the packet file `file` itself under its name: a second link to it
// where the folders allow (the mailer removes only the outbound's name),
// else a copy.
void keepFile(const LeagueBoard& board, const std::filesystem::path& file, const std::string& bytes);
// The kept copy of `name`, if there is one.
std::optional<std::string> keptCopy(const LeagueBoard& board, const std::string& name);
// The kept copies of `world`'s packets from `fromSequence` on, in order.
std::vector<std::filesystem::path> keptCopies(const LeagueBoard& board, const std::string& world,
                                              long long fromSequence);
// Removes kept copies older than `keepDays` days at `nowSeconds`, and the
// oldest beyond kMaxKeptPackets; says how many went.
std::size_t pruneKeptCopies(const LeagueBoard& board, long long nowSeconds, int keepDays);

// The sequence a packet's file name gives ("ATLAS_TWO_00000020.rlp" is
// TWO's 20), or nothing for another name.
std::optional<long long> sequenceOfName(const std::string& name, const std::string& league, const std::string& world);

}  // namespace realm::league
