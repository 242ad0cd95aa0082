/*
 * Formats the league state as text lines in three views: one line per world, nations ranked by
 * worth, and the news of the other boards. Each view walks the roster and looks the world up in
 * the state by tag, so a world in the state but not on the roster does not appear. Output follows
 * roster order except where the standings sort by worth.
 */
#include "league/league_table.hpp"

#include <algorithm>
#include <cstdio>

#include "text/number_format.hpp"

namespace realm::league {

namespace {

std::string padded(std::string text, std::size_t width) {
  // resize also cuts: text longer than the width loses its end, so the columns after it stay in
  // place.
  text.resize(width, ' ');
  return text;
}

const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

std::string gameDate(const WorldReport& report) {
  // The month must be 1 to 12, which parseBody enforces.
  return std::string(kMonths[report.month - 1]) + " " + std::to_string(report.year);
}

std::string rightAligned(const std::string& text, std::size_t width) {
  // Longer text is kept whole, since cutting a number would change its value.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::vector<std::string> worldTableLines(const LeagueBoard& board, const LeagueState& state, long long today) {
  std::vector<std::string> lines;
  lines.push_back("League " + board.roster.league + ": " + board.roster.name);
  lines.push_back("World    Board                     Game date  Last report                 Worth");
  lines.push_back("-------- ------------------------- ---------- ---------------- -------------------");
  for (const RosterWorld& world : board.roster.worlds) {
    // Widths include the blank between columns: 9 for a tag of up to 8, 26 for a board's name of
    // up to 25.
    std::string line = padded(world.tag, 9) + padded(world.board, 26);
    auto found = state.worlds.find(world.tag);
    if (found == state.worlds.end() || !found->second.report) {
      lines.push_back(line + "no report yet");
      continue;
    }
    const PacketBody& body = *found->second.report;
    long long worth = 0;
    // parseBody bounds a report to 20 nations of at most 10^15 each, so the sum stays within 2 *
    // 10^16 and fits a long long.
    for (const ReportNation& nation : body.report->nations) worth += nation.worth;
    const std::optional<long long> day = dayNumber(body.date);
    // With 14 silent days, a report 14 days old is not marked and one of 15 is; a date that cannot
    // be read is not marked either.
    const bool silent = day && today - *day > board.settings.silentDays;
    line += padded(gameDate(*body.report), 11) + padded(body.date + (silent ? " silent" : ""), 17);
    line += rightAligned(numberText(static_cast<double>(worth)), 19);
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> standingsLines(const LeagueBoard& board, const LeagueState& state) {
  struct Standing {
    long long worth;
    std::string name;
    std::string board;
  };
  std::vector<Standing> standings;
  for (const RosterWorld& world : board.roster.worlds) {
    auto found = state.worlds.find(world.tag);
    if (found == state.worlds.end() || !found->second.report) continue;
    for (const ReportNation& nation : found->second.report->report->nations)
      standings.push_back({nation.worth, nation.name, world.board});
  }
  // Stable, so nations of equal worth keep roster order and then the order of their report.
  std::stable_sort(standings.begin(), standings.end(),
                   [](const Standing& a, const Standing& b) { return a.worth > b.worth; });
  std::vector<std::string> lines;
  lines.push_back("  #  Nation                    Board                            Worth");
  for (std::size_t i = 0; i < standings.size(); ++i) {
    char rank[24];
    std::snprintf(rank, sizeof rank, "%3zu", i + 1);
    lines.push_back(std::string(rank) + "  " + padded(standings[i].name, 26) + padded(standings[i].board, 26) +
                    rightAligned(numberText(static_cast<double>(standings[i].worth)), 13));
  }
  return lines;
}

std::vector<std::string> foreignPressLines(const LeagueBoard& board, const LeagueState& state) {
  std::vector<std::string> lines;
  for (const RosterWorld& world : board.roster.worlds) {
    if (world.tag == board.settings.world) continue;
    auto found = state.worlds.find(world.tag);
    if (found == state.worlds.end() || !found->second.report) continue;
    const WorldReport& report = *found->second.report->report;
    lines.push_back("** " + world.board + ", " + gameDate(report) + " **");
    if (report.headlines.empty()) lines.push_back("No news.");
    for (const std::string& headline : report.headlines) lines.push_back(headline);
  }
  // Reached empty when no other world has a report; a report without headlines has already added
  // two lines.
  if (lines.empty()) lines.push_back("No news from the other boards yet.");
  return lines;
}

}  // namespace realm::league
