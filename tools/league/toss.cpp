#include "league/commands.hpp"

#include <map>

#include "league/letter_delivery.hpp"
#include "league/packet_intake.hpp"
#include "league/spool_records.hpp"
#include "league/world_report.hpp"
#include "world/game_commit.hpp"
#include "world/held_writes.hpp"
#include "world/side_stores.hpp"

namespace realm::league {

namespace {

// What one toss changes: the league state, and the letters for this
// world's rulers as waiting messages.
struct Toss {
  const LeagueBoard& board;
  const LeagueLog& log;
  GameState& game;
  LeagueState league;
  LetterDelivery& delivery;
  std::vector<std::filesystem::path> applied;
  long long letters = 0;
  std::string today;
  Stalls stallsBefore;
  Stalls stalls;

  void apply(const CheckedPacket& packet) {
    WorldEntry& entry = league.worlds[packet.body.world];
    entry.sequence = packet.body.sequence;
    if (packet.body.report) {
      entry.reportText = packet.bodyText;
      entry.report = packet.body;
    }
    letters += delivery.deliver(packet, entry);
    applied.push_back(packet.path);
  }

  // A world's packets in sequence order: each next one applied, what was
  // applied before dropped, a gap waits for the packet missing (and is
  // remembered for status, from the day it was first seen).
  void applyWorld(std::vector<CheckedPacket>& packets) {
    std::sort(packets.begin(), packets.end(),
              [](const auto& a, const auto& b) { return a.body.sequence < b.body.sequence; });
    for (const CheckedPacket& packet : packets) {
      const std::string& world = packet.body.world;
      const WorldEntry& entry = league.worlds[world];
      const std::string name = packet.path.filename().string();
      if (packet.body.sequence <= entry.sequence) {
        dropApplied(packet, entry);
      } else if (packet.body.sequence == entry.sequence + 1) {
        apply(packet);
      } else {
        const long long missing = entry.sequence + 1;
        const auto was = stallsBefore.find(world);
        const std::string since = was != stallsBefore.end() && was->second.waitsFor == missing ? was->second.since : today;
        stalls[world] = Stall{.waitsFor = missing, .since = since};
        log.line("toss: " + name + " waits for " + world + "'s sequence " + std::to_string(missing) + " since " + since +
                 "; realmholds-league status says how to have it sent again");
        return;
      }
    }
  }

  // A packet applied before (sent again, or left by a toss cut off after
  // its commit) goes quietly. The one alarm: the world's latest report
  // under its number with other contents, which only a board whose game
  // was put back from a backup sends; its new packets would never apply.
  void dropApplied(const CheckedPacket& packet, const WorldEntry& entry) {
    if (packet.body.report && entry.report && entry.report->sequence == packet.body.sequence &&
        entry.reportText != packet.bodyText) {
      quarantine(packet.path, board, "not " + packet.body.world + "'s report of sequence " +
                                         std::to_string(packet.body.sequence) + " applied before, though signed by its "
                                         "key: was that board's game put back from a backup?", log);
      return;
    }
    std::error_code ignored;
    std::filesystem::remove(packet.path, ignored);
  }
};

// The packets of `files` that pass their checks, by world; the rest (and
// this world's own, come back) go to the quarantine.
std::map<std::string, std::vector<CheckedPacket>> checkedByWorld(const LeagueBoard& board,
                                                                 const std::vector<std::filesystem::path>& files,
                                                                 const LeagueLog& log) {
  std::map<std::string, std::vector<CheckedPacket>> byWorld;
  for (const std::filesystem::path& file : files) {
    std::variant<CheckedPacket, std::string> checked = checkPacket(file, board);
    if (std::string* refusal = std::get_if<std::string>(&checked)) {
      quarantine(file, board, *refusal, log);
    } else {
      CheckedPacket& packet = std::get<CheckedPacket>(checked);
      if (packet.body.world == board.settings.world)
        quarantine(file, board, "this world's own packet", log);
      else
        byWorld[packet.body.world].push_back(std::move(packet));
    }
  }
  return byWorld;
}

// One commit: the state and the letters, whole or not at all. Applied
// packets left behind by a toss cut off after it are dropped next time.
void commitToss(const std::filesystem::path& gameDirectory, const Toss& toss) {
  GameDirectoryCommit commit(gameDirectory);
  stageHeldWrites(commit, toss.game);
  const std::string state = leagueStateText(toss.league);
  commit.stage(kLeagueStateFile).append({reinterpret_cast<const std::uint8_t*>(state.data()), state.size()});
  commit.commit();
}

}  // namespace

int runToss(const LeagueBoard& board, const std::filesystem::path& gameDirectory, Clock& clock,
            const RunOptions& options) {
  const LeagueLog log = leagueLog(board);
  if (!board.isHub() && !sortOutStrays(board.settings.inbound, board, log)) return 1;
  std::optional<VisitLock> lock = waitForGameLock(gameDirectory, clock, options.waitSeconds);
  if (!lock) {
    log.line("toss: a visit is in progress; the packets wait for the next toss");
    return 0;
  }
  // At the hub, the inbound is the hub's to forward; what is this world's
  // to apply it hands over.
  std::vector<std::filesystem::path> sources{localInDirectory(board)};
  if (!board.isHub()) sources.push_back(board.settings.inbound);
  std::size_t found = 0;
  const std::vector<std::filesystem::path> files = packetFiles(sources, board, found);
  if (found > files.size())
    log.line("toss: " + std::to_string(found) + " packets arrived; " + std::to_string(found - files.size()) +
             " wait for the next toss");

  GameState game;
  game.directory = gameDirectory;
  // The letters look for free records of the message store: a commit cut
  // off before is made whole first.
  completeInterruptedGameCommit(gameDirectory);
  const CalendarDate date = clock.today();
  const std::string today = dateText(date.year, date.month, date.day);
  LetterDelivery delivery(board, log, game, *dayNumber(today));
  Toss toss{.board = board, .log = log, .game = game, .league = pendingLeagueState(game), .delivery = delivery,
            .applied = {}, .letters = 0, .today = today, .stallsBefore = readStalls(board, log), .stalls = {}};
  for (auto& [world, packets] : checkedByWorld(board, files, log)) toss.applyWorld(packets);
  // The stalls as the state now committed leaves them.
  const auto recordStalls = [&] {
    if (toss.stalls != toss.stallsBefore) writeStalls(board, toss.stalls);
  };
  if (toss.applied.empty()) {
    recordStalls();
    log.line("toss: nothing applied");
    return 0;
  }
  commitToss(gameDirectory, toss);
  recordStalls();
  std::error_code ignored;
  for (const std::filesystem::path& file : toss.applied) std::filesystem::remove(file, ignored);
  log.line("toss: applied " + std::to_string(toss.applied.size()) + " packet(s), " + std::to_string(toss.letters) +
           " letter(s) for this world");
  return 0;
}

}  // namespace realm::league
