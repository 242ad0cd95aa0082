#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "league/league_table.hpp"
#include "platform/time/clock.hpp"
#include "world/game_state.hpp"

// The world page for the BBS's web site: one self-contained HTML5 page (no
// script, no file beside it) with the BBS's name, how to call it, when the
// page was made, the game date, the world figures and market report of the
// W command, the nation list as a table and as a bar chart of economic
// worth with each bar's figure beside it, this month's news and, in a
// league, the top of the league's standings. Only the figures every player sees
// are on it; every name and news text is escaped, and code page 437 is
// written as UTF-8.
//
// The page reads on a phone as on a desktop: no name of a nation or a
// board, however long, runs under a bar or makes the page wider than the
// screen. On a narrow screen each name of the chart stands on its own line
// above its bar, and each nation of the league's table stands under the
// one before.

namespace realm {

inline constexpr const char* kWorldPageFile = "realmholds.html";

// What the page says about the BBS that runs the game.
struct BbsSite {
  std::string name;     // code page 437, as the door's settings hold it
  std::string connect;  // UTF-8, the sysop's words on how to call; empty: none
};

// When the page was made, by the machine's clock.
struct PageTime {
  CalendarDate date{};
  TimeOfDay time{};
};

// The page, given this month's news lines; in a league, the top of its
// standings and its counts follow the news.
std::string worldPage(const GameState& state, const std::vector<std::string>& news, const BbsSite& site,
                      const PageTime& made, const league::Standings* league = nullptr);

// The same page in parts, for writing it as the news is read: all before
// the news, one line of it (`first`: the month's first), and all after.
std::string worldPageStart(const GameState& state, const BbsSite& site, const PageTime& made);
std::string worldPageNewsLine(std::string_view line, bool first);
std::string worldPageEnd(bool anyNews, const league::Standings* league);

}  // namespace realm
