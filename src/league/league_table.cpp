#include "league/league_table.hpp"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string_view>

#include "text/number_format.hpp"

namespace realm::league {

namespace {

// A column of a table: its width and which side its text keeps to. A
// text longer than a left-hand column is cut to it; the widths of the
// right-hand columns hold the widest figure they can be given.
struct Column {
  std::size_t width;
  bool right = false;
};

// The cells side by side, one blank between columns, no blanks at the end.
std::string tableRow(std::span<const Column> columns, std::initializer_list<std::string> cells) {
  std::string line;
  std::size_t i = 0;
  for (std::string cell : cells) {
    const Column& column = columns[i];
    if (i++ > 0) line += ' ';
    if (cell.size() < column.width)
      cell.insert(column.right ? 0 : cell.size(), column.width - cell.size(), ' ');
    else if (!column.right)
      cell.resize(column.width);
    line += cell;
  }
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// A rule of dashes under each column.
std::string ruleRow(std::span<const Column> columns) {
  std::string line;
  for (const Column& column : columns) line += (line.empty() ? "" : " ") + std::string(column.width, '-');
  return line;
}

const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

std::string gameDate(const WorldReport& report) {
  // The month must be 1 to 12, which parseBody enforces.
  return std::string(kMonths[report.month - 1]) + " " + std::to_string(report.year);
}

// The width of a whole row: the columns and a blank between each two.
constexpr std::size_t rowWidth(std::span<const Column> columns) {
  std::size_t width = columns.size() - 1;
  for (const Column& column : columns) width += column.width;
  return width;
}

// A world's nations are at most 20 and each worth at most 10^15 either way
// (a report's bounds): "-20,000,000,000,000,000" is the widest sum.
constexpr std::size_t kWorldWorthWidth = 23;
// A report's year is at most 65535: "DEC 65535".
constexpr std::size_t kGameDateWidth = 9;
// "2026-12-22 silent".
constexpr std::size_t kLastReportWidth = 17;

constexpr Column kWorldColumns[] = {{kTagWidth}, {kTableBoardWidth}, {kGameDateWidth}, {kLastReportWidth},
                                    {kWorldWorthWidth, true}};

// A world without a report: the words run on from its board's column.
constexpr const char* kNoReport = "no report yet";
constexpr Column kUnreportedColumns[] = {{kTagWidth}, {kTableBoardWidth}, {std::string_view(kNoReport).size()}};

// Ranks up to the nations of as many worlds as the league state keeps; a
// nation's worth is at most 10^15 either way: "-1,000,000,000,000,000".
// The board's name gives up its 25th character to the rank's fifth figure.
constexpr std::size_t kRankWidth = 5;
constexpr std::size_t kStandingBoardWidth = kBoardWidth - 1;
constexpr std::size_t kNationWorthWidth = 22;
constexpr Column kStandingColumns[] = {{kRankWidth, true}, {kNameWidth}, {kStandingBoardWidth}, {kNationWorthWidth, true}};

// The foreign press's list of worlds: its number, board, game date and
// "65535 headlines" at most (a report's headlines are far fewer).
constexpr Column kPressColumns[] = {{3, true}, {kBoardWidth}, {kGameDateWidth}, {15}};

static_assert(rowWidth(kWorldColumns) <= kTableColumns && rowWidth(kUnreportedColumns) <= kTableColumns &&
              rowWidth(kStandingColumns) <= kTableColumns && rowWidth(kPressColumns) <= kTableColumns);
static_assert(kMaxStateWorlds * 20 <= 99999, "a rank has five figures at most");

}  // namespace

WorldTable worldTable(const LeagueBoard& board, const LeagueState& state, long long today) {
  WorldTable table{.title = "League " + board.roster.league + ": " + board.roster.name, .worlds = {}};
  for (const RosterWorld& world : board.roster.worlds) {
    TableWorld row;
    row.tag = world.tag;
    row.board = world.board;
    auto found = state.worlds.find(world.tag);
    if (found != state.worlds.end() && found->second.report) {
      const PacketBody& body = *found->second.report;
      row.reported = true;
      row.gameDate = gameDate(*body.report);
      row.lastReport = body.date;
      const std::optional<long long> day = dayNumber(body.date);
      row.silent = day && today - *day > board.settings.silentDays;
      for (const ReportNation& nation : body.report->nations) row.worth += nation.worth;
    }
    table.worlds.push_back(std::move(row));
  }
  return table;
}

std::vector<std::string> worldTableLines(const WorldTable& table) {
  std::vector<std::string> lines;
  lines.push_back(table.title);
  lines.push_back(tableRow(kWorldColumns, {"World", "Board", "Game date", "Last report", "Worth"}));
  lines.push_back(ruleRow(kWorldColumns));
  for (const TableWorld& world : table.worlds) {
    if (!world.reported) {
      lines.push_back(tableRow(kUnreportedColumns, {world.tag, world.board, kNoReport}));
      continue;
    }
    lines.push_back(tableRow(kWorldColumns, {world.tag, world.board, world.gameDate,
                                             world.lastReport + (world.silent ? " silent" : ""), wholeNumberText(world.worth)}));
  }
  return lines;
}

std::vector<std::string> worldTableLines(const LeagueBoard& board, const LeagueState& state, long long today) {
  return worldTableLines(worldTable(board, state, today));
}

Standings leagueStandings(const LeagueBoard& board, const LeagueState& state) {
  Standings standings{.title = "League " + board.roster.league + ": " + board.roster.name, .worlds = 0, .reported = 0,
                      .rulers = 0, .nations = {}};
  for (const RosterWorld& world : board.roster.worlds) {
    ++standings.worlds;
    auto found = state.worlds.find(world.tag);
    if (found == state.worlds.end() || !found->second.report) continue;
    ++standings.reported;
    for (const ReportNation& nation : found->second.report->report->nations) {
      if (nation.ruler) ++standings.rulers;
      standings.nations.push_back(
          {.worth = nation.worth, .name = nation.name, .board = world.board, .world = world.tag, .number = nation.number});
    }
  }
  std::stable_sort(standings.nations.begin(), standings.nations.end(),
                   [](const Standing& a, const Standing& b) { return a.worth > b.worth; });
  return standings;
}

std::optional<std::size_t> standingOf(const Standings& standings, const std::string& world, int number) {
  for (std::size_t i = 0; i < standings.nations.size(); ++i)
    if (standings.nations[i].world == world && standings.nations[i].number == number) return i;
  return std::nullopt;
}

std::string standingsCountLine(const Standings& standings) {
  const auto count = [](std::size_t n, const char* one, const char* many) {
    return wholeNumberText(static_cast<long long>(n)) + " " + (n == 1 ? one : many);
  };
  return count(standings.nations.size(), "nation", "nations") + " on " + count(standings.worlds, "world", "worlds") +
         " (" + wholeNumberText(static_cast<long long>(standings.reported)) + " reported), " +
         wholeNumberText(static_cast<long long>(standings.rulers)) + " with a ruler.";
}

namespace {

std::string standingsHeading() { return tableRow(kStandingColumns, {"#", "Nation", "Board", "Worth"}); }

std::string standingRow(const Standings& standings, std::size_t i) {
  const Standing& nation = standings.nations[i];
  return tableRow(kStandingColumns, {std::to_string(i + 1), nation.name, nation.board, wholeNumberText(nation.worth)});
}

// The stretches of the standings one screen shows: the top, and the
// caller's place with its neighbours, as one stretch where they meet.
struct ScreenRows {
  std::size_t topEnd;
  std::size_t nearFrom;  // == nearTo: none
  std::size_t nearTo;
};

ScreenRows screenRows(const Standings& standings, std::optional<std::size_t> place) {
  const std::size_t count = standings.nations.size();
  ScreenRows rows{std::min(kTopNations, count), 0, 0};
  // A table no longer than the top and a place with its neighbours is
  // shown whole.
  if (count <= kTopNations + 2 * kNeighbours + 1) rows.topEnd = count;
  if (!place) return rows;
  const std::size_t from = *place > kNeighbours ? *place - kNeighbours : 0;
  const std::size_t to = std::min(count, *place + kNeighbours + 1);
  if (from <= rows.topEnd) rows.topEnd = std::max(rows.topEnd, to);
  else rows.nearFrom = from, rows.nearTo = to;
  return rows;
}

}  // namespace

std::vector<std::string> standingsLines(const Standings& standings) {
  std::vector<std::string> lines;
  lines.reserve(standings.nations.size() + 1);
  lines.push_back(standingsHeading());
  for (std::size_t i = 0; i < standings.nations.size(); ++i) lines.push_back(standingRow(standings, i));
  return lines;
}

std::vector<std::string> standingsLines(const LeagueBoard& board, const LeagueState& state) {
  return standingsLines(leagueStandings(board, state));
}

std::vector<std::string> standingsScreenLines(const Standings& standings, std::optional<std::size_t> place) {
  std::vector<std::string> lines{standingsCountLine(standings)};
  if (standings.nations.empty()) {
    lines.push_back("No world of the league has reported yet.");
    return lines;
  }
  lines.push_back(standingsHeading());
  const ScreenRows rows = screenRows(standings, place);
  for (std::size_t i = 0; i < rows.topEnd; ++i) lines.push_back(standingRow(standings, i));
  if (rows.nearFrom < rows.nearTo) {
    lines.push_back("  ...");
    for (std::size_t i = rows.nearFrom; i < rows.nearTo; ++i) lines.push_back(standingRow(standings, i));
  }
  if (place)
    lines.push_back("Your nation, " + standings.nations[*place].name + ", is number " + std::to_string(*place + 1) + " of " +
                    std::to_string(standings.nations.size()) + ".");
  else
    lines.push_back("Your nation joins the standings with your world's next report.");
  return lines;
}

bool standingsScreenShort(const Standings& standings, std::optional<std::size_t> place) {
  const ScreenRows rows = screenRows(standings, place);
  return rows.topEnd + (rows.nearTo - rows.nearFrom) < standings.nations.size();
}

std::vector<std::string> standingsTopLines(const Standings& standings) {
  std::vector<std::string> lines{standings.title, standingsCountLine(standings), standingsHeading()};
  for (std::size_t i = 0; i < std::min(kTopNations, standings.nations.size()); ++i)
    lines.push_back(standingRow(standings, i));
  return lines;
}

std::vector<PressWorld> pressWorlds(const LeagueBoard& board, const LeagueState& state) {
  std::vector<PressWorld> worlds;
  for (const RosterWorld& world : board.roster.worlds) {
    if (world.tag == board.settings.world) continue;
    auto found = state.worlds.find(world.tag);
    if (found == state.worlds.end() || !found->second.report) continue;
    const WorldReport& report = *found->second.report->report;
    worlds.push_back({.board = world.board, .gameDate = gameDate(report), .headlines = &report.headlines});
  }
  return worlds;
}

std::vector<std::string> pressListLines(const std::vector<PressWorld>& worlds) {
  std::vector<std::string> lines;
  lines.reserve(worlds.size());
  for (std::size_t i = 0; i < worlds.size(); ++i) {
    const std::size_t count = worlds[i].headlines->size();
    lines.push_back(tableRow(kPressColumns, {std::to_string(i + 1), worlds[i].board, worlds[i].gameDate,
                                             count == 0 ? "no news"
                                                        : std::to_string(count) + (count == 1 ? " headline" : " headlines")}));
  }
  return lines;
}

std::vector<std::string> pressLines(const PressWorld& world) {
  std::vector<std::string> lines{"** " + world.board + ", " + world.gameDate + " **"};
  if (world.headlines->empty()) lines.push_back("No news.");
  lines.insert(lines.end(), world.headlines->begin(), world.headlines->end());
  return lines;
}

}  // namespace realm::league
