#pragma once
// Leagues of any size for the tests of the league's tables and menu: a
// roster of worlds W1, W2, ... (this board's world is W1) and, for each
// world that has reported, its report as the league state keeps it (the
// body's text and the body read back from it, as a board reads LEAGUE.DAT).

#include <string>
#include <vector>

#include "league/league_board.hpp"
#include "league/league_state.hpp"
#include "league/packet.hpp"

namespace realm::testing {

inline std::string worldTag(std::size_t i) { return "W" + std::to_string(i + 1); }

// Two worlds: the hub ONE ("Hub") and this board's TWO ("Here").
inline league::LeagueBoard twoWorlds() {
  league::LeagueBoard board;
  board.settings.league = "ATLAS";
  board.settings.world = "TWO";
  board.roster.league = "ATLAS";
  board.roster.hub = "ONE";
  board.roster.worlds = {{.tag = "ONE", .board = "Hub", .address = {21, 1, 1, 0}, .key = {}},
                         {.tag = "TWO", .board = "Here", .address = {21, 1, 2, 0}, .key = {}}};
  return board;
}

// `count` worlds, each board named by `boardName`, none reported yet.
template <typename BoardName>
league::LeagueBoard sampleBoard(std::size_t count, BoardName boardName) {
  league::LeagueBoard board;
  board.settings.league = "ATLAS";
  board.settings.world = worldTag(0);
  board.settings.silentDays = 30;
  board.roster.league = "ATLAS";
  board.roster.name = "The Atlas League";
  board.roster.hub = worldTag(0);
  for (std::size_t i = 0; i < count; ++i)
    board.roster.worlds.push_back({.tag = worldTag(i), .board = boardName(i), .address = {21, 1, static_cast<int>(i + 1), 0},
                                   .key = {}});
  return board;
}

// A report of `nations` (named and worth as given, numbered from 1) for
// the month and year, written on `date`, with `headlines`.
inline league::PacketBody sampleReport(const std::string& tag, const std::string& date, int month, int year,
                                       const std::vector<league::ReportNation>& nations,
                                       const std::vector<std::string>& headlines = {}) {
  league::PacketBody body{.league = "ATLAS", .world = tag, .sequence = 1, .date = date, .report = league::WorldReport{},
                          .letters = {}};
  body.report->month = month;
  body.report->year = year;
  body.report->nations = nations;
  for (std::size_t i = 0; i < nations.size(); ++i) body.report->nations[i].number = static_cast<int>(i + 1);
  body.report->headlines = headlines;
  return body;
}

// The report as the league state holds it.
inline void putReport(league::LeagueState& state, const league::PacketBody& body) {
  league::WorldEntry& entry = state.worlds[body.world];
  entry.sequence = body.sequence;
  entry.reportText = league::bodyText(body);
  entry.report = league::parseBody(entry.reportText, body.world);
}

}  // namespace realm::testing
