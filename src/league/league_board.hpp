#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "league/roster.hpp"

// A board's own league settings, LEAGUE.CFG in the game directory (JSON):
//
//   {
//     "league": "ATLAS",              the league's tag, as on the roster
//     "world": "TWO",                 this world's tag on the roster
//     "roster": "roster.json",        the coordinator's roster
//     "secretKey": "/home/bbs/.realmholds/TWO.key",
//     "inbound": "/var/spool/binkd/inbound",    binkd's secure inbound
//     "outbound": "/var/spool/binkd/outbound",  binkd's outbound (BSO)
//     "spool": "/var/spool/realmholds",         the league's own work files
//     "silentDays": 14,               a world silent longer is marked
//     "lettersPerRun": 60,            letters taken from one world in a toss
//     "lettersPerDay": 100            and on one day; the rest are refused
//   }
//
// Paths that are not absolute are taken from the game directory. The
// outbound is the one binkd keeps for this board's own zone.

namespace realm::league {

struct BoardSettings {
  std::string league;
  std::string world;
  std::filesystem::path roster;
  std::filesystem::path secretKey;
  std::filesystem::path inbound;
  std::filesystem::path outbound;
  std::filesystem::path spool;
  int silentDays = 14;
  // A world's twenty rulers writing three letters each reach this board in
  // one toss, five each in one day; a flood beyond that is refused.
  long long lettersPerRun = 60;
  long long lettersPerDay = 100;
};

// The settings with the roster they name, checked against each other.
struct LeagueBoard {
  BoardSettings settings;
  Roster roster;

  const RosterWorld& ownWorld() const { return *roster.world(settings.world); }
  bool isHub() const { return settings.world == roster.hub; }
};

BoardSettings parseBoardSettings(std::string_view text, const std::string& name,
                                 const std::filesystem::path& gameDirectory);

// The league of the game in `gameDirectory`: nothing when it has no
// LEAGUE.CFG; LeagueFileError naming the file, line and field of a fault in
// the settings or the roster, or a world the roster does not list.
std::optional<LeagueBoard> loadLeagueBoard(const std::filesystem::path& gameDirectory);

}  // namespace realm::league
