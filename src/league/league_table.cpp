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

// Ranks up to the nations of the largest roster; a nation's worth is at
// most 10^15 either way: "-1,000,000,000,000,000".
constexpr std::size_t kRankWidth = 4;
constexpr std::size_t kNationWorthWidth = 22;
constexpr Column kStandingColumns[] = {{kRankWidth, true}, {kNameWidth}, {kBoardWidth}, {kNationWorthWidth, true}};

static_assert(rowWidth(kWorldColumns) <= kTableColumns && rowWidth(kUnreportedColumns) <= kTableColumns &&
              rowWidth(kStandingColumns) <= kTableColumns);
static_assert(kMaxWorlds * 20 <= 9999, "a rank has four figures at most");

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
  std::stable_sort(standings.begin(), standings.end(),
                   [](const Standing& a, const Standing& b) { return a.worth > b.worth; });
  std::vector<std::string> lines;
  lines.push_back(tableRow(kStandingColumns, {"#", "Nation", "Board", "Worth"}));
  for (std::size_t i = 0; i < standings.size(); ++i)
    lines.push_back(tableRow(kStandingColumns,
                             {std::to_string(i + 1), standings[i].name, standings[i].board, wholeNumberText(standings[i].worth)}));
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
  if (lines.empty()) lines.push_back("No news from the other boards yet.");
  return lines;
}

}  // namespace realm::league
