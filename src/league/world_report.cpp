/*
 * Builds this world's outgoing packets and queues them in the game state. Reports and letters both
 * pass through nextPacket, which takes their number from the outbox; a report is also kept in the
 * league state as the world's own entry. The changed files are held as whole texts in
 * state.wholeFiles, and nothing here writes them to disk. Each read looks there first, so a second
 * packet queued on the same state builds on the first and gets the next number.
 */
#include "league/world_report.hpp"

#include <cmath>

#include "league/league_files.hpp"
#include "world/game_commit.hpp"

namespace realm::league {

namespace {

std::optional<std::string> pendingText(const GameState& state, const char* name) {
  for (const auto& [file, text] : state.wholeFiles)
    if (std::string_view(file) == name) return text;
  // Compared as string_view so that the characters count and not the pointers.
  const std::size_t limit = name == std::string_view(kLeagueStateFile) ? kMaxStateBytes : kMaxOutboxReadBytes;
  return readLeagueFileIfPresent(state.file(name), limit);
}

// Replaces a text already held under the name, so pendingText, which takes the first match, finds
// the newest.
void setPending(GameState& state, const char* name, std::string text) {
  for (auto& [file, held] : state.wholeFiles)
    if (std::string_view(file) == name) {
      held = std::move(text);
      return;
    }
  state.wholeFiles.emplace_back(name, std::move(text));
}

// llround has no defined result for a value outside long long, so the value is bounded first; NaN
// and infinities become 0.
long long rounded(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<long long>(std::llround(std::fmax(-1e17, std::fmin(1e17, value))));
}

// The outbox's text with `outbox`'s newest packet in it, or, when that
// would take the file past what its reader takes, LeagueFileError saying
// so and what empties it. The packet is then not queued and its number not
// used, so the world's packets go on without a gap.
std::string outboxTextWithNewest(const Outbox& outbox) {
  if (std::optional<std::string> text = outboxTextWithinLimits(outbox)) return *std::move(text);
  // The newest packet is already in `pending`, so the count of those waiting leaves it out: with 4
  // held, the message says 3.
  throw LeagueFileError(kLeagueOutboxFile, 0, "",
                        "full: " + std::to_string(outbox.pending.size() - 1) +
                            " packet(s) wait to be sent, and the next would take it past " +
                            std::to_string(kMaxOutboxBytes) + " bytes; `realmholds-league send` hands them to the mailer");
}

// What nextPacket worked out, not yet put into the game state, so the caller can still fail
// without leaving a trace.
struct QueuedPacket {
  long long sequence = 0;
  std::string body;    // the packet's body text
  std::string outbox;  // the outbox's text with it
};

// `body` as the outbox's next packet.
QueuedPacket nextPacket(const GameState& state, PacketBody body) {
  Outbox outbox = pendingOutbox(state);
  // The packet takes the old number and the outbox keeps the one after: with next at 7, this
  // packet is 7 and 8 is stored. Whatever sequence the caller set is overwritten.
  body.sequence = outbox.next++;
  std::string text = bodyText(body);
  outbox.pending.push_back(text);
  return QueuedPacket{.sequence = body.sequence, .body = std::move(text), .outbox = outboxTextWithNewest(outbox)};
}

// Queues `body` as the outbox's next packet; gives its text.
std::string queuePacket(GameState& state, PacketBody body) {
  QueuedPacket packet = nextPacket(state, std::move(body));
  setPending(state, kLeagueOutboxFile, std::move(packet.outbox));
  return packet.body;
}

}  // namespace

WorldReport worldReport(const GameState& state, const std::vector<std::string>& headlines) {
  WorldReport report;
  // Month and year are held to the ranges parseBody accepts, as a receiver refuses the whole
  // packet over one field outside them.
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
    // Adds up the people of the regions the nation owns; a nation without regions reports 0.
    double people = 0;
    for (int r = 1; r <= kRegions; ++r)
      if (state.region(r).owner() == n) people += state.region(r).men() + state.region(r).womenAndKids();
    // parseNation refuses a negative population, so a sum below zero goes out as 0.
    entry.population = std::max(0LL, rounded(people));
    report.nations.push_back(std::move(entry));
  }
  for (const std::string& line : headlines) {
    // The first kMaxHeadlines lines are kept and later ones dropped, since parseBody refuses a
    // longer list outright.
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
  // Goes to nextPacket and not queuePacket, because a full outbox must throw before the state is
  // touched.
  QueuedPacket packet = nextPacket(state, body);
  LeagueState league = pendingLeagueState(state);
  // Creates the world's entry if the league state has none yet.
  WorldEntry& own = league.worlds[board.settings.world];
  own.sequence = packet.sequence;
  own.reportText = packet.body;
  // Both files or neither.
  std::string leagueText = leagueStateText(league);
  // The steps that read, parse and size the files are all above, so an error there leaves both
  // pending texts as they were.
  setPending(state, kLeagueOutboxFile, std::move(packet.outbox));
  setPending(state, kLeagueStateFile, std::move(leagueText));
}

// Each letter travels as a packet of its own, with its own number. The league state is not
// changed, and the 0 given as sequence is replaced in nextPacket.
void queueLetter(GameState& state, const LeagueBoard& board, const Letter& letter, const std::string& today) {
  PacketBody body{.league = board.settings.league, .world = board.settings.world, .sequence = 0, .date = today,
                  .report = std::nullopt, .letters = {letter}};
  queuePacket(state, body);
}

// Ends in a space so the letter's text can follow directly, as in "Avalon of First Light BBS: ".
std::string letterLabel(const std::string& nationName, const std::string& board) {
  return nationName + " of " + board + ": ";
}

}  // namespace realm::league
