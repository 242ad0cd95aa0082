#include "league/world_report.hpp"

#include <cmath>

#include "league/league_files.hpp"
#include "world/game_commit.hpp"

namespace realm::league {

namespace {

std::optional<std::string> pendingText(const GameState& state, const char* name) {
  for (const auto& [file, text] : state.wholeFiles)
    if (std::string_view(file) == name) return text;
  const std::size_t limit = name == std::string_view(kLeagueStateFile) ? kMaxStateBytes : kMaxOutboxBytes;
  return readLeagueFileIfPresent(state.file(name), limit);
}

void setPending(GameState& state, const char* name, std::string text) {
  for (auto& [file, held] : state.wholeFiles)
    if (std::string_view(file) == name) {
      held = std::move(text);
      return;
    }
  state.wholeFiles.emplace_back(name, std::move(text));
}

long long rounded(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<long long>(std::llround(std::fmax(-1e17, std::fmin(1e17, value))));
}

// Queues `body` as the outbox's next packet; gives its text.
std::string queuePacket(GameState& state, PacketBody body) {
  Outbox outbox = pendingOutbox(state);
  body.sequence = outbox.next++;
  std::string text = bodyText(body);
  outbox.pending.push_back(text);
  setPending(state, kLeagueOutboxFile, outboxText(outbox));
  return text;
}

}  // namespace

WorldReport worldReport(const GameState& state, const std::vector<std::string>& headlines) {
  WorldReport report;
  report.month = std::clamp(state.world.month(), 1, 12);
  report.year = std::clamp(state.world.year(), 0, 65535);
  for (int n = 1; n <= kNations; ++n) {
    const NationRecord& nation = state.nation(n);
    ReportNation entry;
    entry.number = n;
    entry.name = nation.nationName();
    if (nation.leaderName() != kLeaderless) entry.ruler = nation.leaderName();
    entry.regions = countRegions(state, n);
    entry.worth = rounded(nationWorth(state, n));
    double people = 0;
    for (int r = 1; r <= kRegions; ++r)
      if (state.region(r).owner() == n) people += state.region(r).men() + state.region(r).womenAndKids();
    entry.population = std::max(0LL, rounded(people));
    report.nations.push_back(std::move(entry));
  }
  for (const std::string& line : headlines) {
    if (report.headlines.size() == kMaxHeadlines) break;
    report.headlines.push_back(line.substr(0, kHeadlineWidth));
  }
  return report;
}

LeagueState pendingLeagueState(const GameState& state) {
  return leagueStateOf(pendingText(state, kLeagueStateFile), kLeagueStateFile);
}

Outbox pendingOutbox(const GameState& state) { return outboxOf(pendingText(state, kLeagueOutboxFile), kLeagueOutboxFile); }

void queueWorldReport(GameState& state, const LeagueBoard& board, const std::vector<std::string>& headlines,
                      const std::string& today) {
  PacketBody body{.league = board.settings.league, .world = board.settings.world, .sequence = 0, .date = today,
                  .report = worldReport(state, headlines), .letters = {}};
  const std::string text = queuePacket(state, body);
  LeagueState league = pendingLeagueState(state);
  WorldEntry& own = league.worlds[board.settings.world];
  own.sequence = pendingOutbox(state).next - 1;
  own.reportText = text;
  setPending(state, kLeagueStateFile, leagueStateText(league));
}

void queueLetter(GameState& state, const LeagueBoard& board, const Letter& letter, const std::string& today) {
  PacketBody body{.league = board.settings.league, .world = board.settings.world, .sequence = 0, .date = today,
                  .report = std::nullopt, .letters = {letter}};
  queuePacket(state, body);
}

std::string letterLabel(const std::string& nationName, const std::string& board) {
  return nationName + " of " + board + ": ";
}

}  // namespace realm::league
