#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/time/clock.hpp"
#include "play/world_page.hpp"
#include "world/game_state.hpp"

namespace realm::league {
struct LeagueBoard;
}

// Bulletins for the BBS: the world status and this month's news written as
// text files the BBS shows to its callers, made by the sysop or the BBS's
// event scheduler with no caller present ("realmholds --bulletins=DIR").

namespace realm {

inline constexpr const char* kStatusBulletinText = "REALMST.TXT";
inline constexpr const char* kStatusBulletinAnsi = "REALMST.ANS";
inline constexpr const char* kNewsBulletinText = "REALMNWS.TXT";
inline constexpr const char* kNewsBulletinAnsi = "REALMNWS.ANS";

// The world status bulletin: the figures of the world status command
// (date, population, radiation, fallout, the market report) and its nation
// list with regions and worth. Lines end in CR LF; the ANSI form clears the
// screen first, colours its lines and resets the colours at the end.
// In a league, the top of the league's standings follows (`leagueLines`).
std::string statusBulletin(const GameState& state, bool ansi, const std::vector<std::string>& leagueLines = {});

// This month's news (the lines of this year's paper after the heading of
// the world's month), under a heading line with the game date.
std::string newsBulletin(const GameState& state, const std::vector<std::string>& news, bool ansi);

// Loads the world from the state's directory and writes the four bulletin
// files and the world page (naming `site`, made at `clock`'s time) into
// `directory` (created if missing), each
// written whole to a temporary file and renamed into place, so a BBS showing
// a bulletin never sees half of one. No game file is changed. A game file that cannot be
// read, or a bulletin that cannot be written, throws RuntimeError.
// In a league the status bulletin and the world page carry the top of the
// league's standings and its counts of worlds, nations and rulers.
void writeBulletins(GameState& state, const std::filesystem::path& directory, const BbsSite& site, Clock& clock,
                    const league::LeagueBoard* league = nullptr);

// "realmholds --bulletins=DIR" in the current game directory: takes the
// game lock as a visit does and writes the bulletins. When a visit holds
// the lock, says so in `busy` and writes nothing. Gives false when busy.
bool runBulletins(const std::filesystem::path& directory, const BbsSite& site, Clock& clock, std::string& busy,
                  const league::LeagueBoard* league = nullptr);

inline constexpr const char* kBulletinsBusy =
    "Another caller is playing Realmholds right now; the bulletins were not written.";

}  // namespace realm
