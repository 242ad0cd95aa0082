#include "league/commands.hpp"

#include <map>

#include "league/league_bundle.hpp"
#include "league/letter_delivery.hpp"
#include "league/packet_intake.hpp"
#include "league/spool_records.hpp"
#include "league/world_report.hpp"
#include "world/game_commit.hpp"
#include "world/held_writes.hpp"
#include "world/side_stores.hpp"

namespace realm::league {

namespace {

// The most bundles a toss looks for at once: a week of daily hub runs and
// more; those beyond wait.
constexpr std::size_t kBundlesPerToss = 64;

// What one toss changes: the league state, and the letters for this
// world's rulers as waiting messages.
struct Toss {
  const LeagueBoard& board;
  const LeagueLog& log;
  GameState& game;
  LeagueState league;
  LetterDelivery& delivery;
  std::vector<std::filesystem::path> applied;  // the packet files applied
  std::size_t appliedCount = 0;                // and the bundles' entries
  std::vector<CheckedPacket> waiting;          // bundles' entries that wait for a gap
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
    ++appliedCount;
    if (packet.bundled.empty()) applied.push_back(packet.path);
  }

  // A world's packets in sequence order: each next one applied, what was
  // applied before dropped, a gap waits for the packet missing (and is
  // remembered for status, from the day it was first seen).
  void applyWorld(std::vector<CheckedPacket>& packets) {
    std::sort(packets.begin(), packets.end(),
              [](const auto& a, const auto& b) { return a.body.sequence < b.body.sequence; });
    for (std::size_t at = 0; at < packets.size(); ++at) {
      const CheckedPacket& packet = packets[at];
      const std::string& world = packet.body.world;
      const WorldEntry& entry = league.worlds[world];
      const std::string name = packetFileName(board.settings.league, world, packet.body.sequence);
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
        // What came in a bundle waits as a file of its own.
        for (; at < packets.size(); ++at)
          if (!packets[at].bundled.empty()) waiting.push_back(std::move(packets[at]));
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
      const std::string reason = "not " + packet.body.world + "'s report of sequence " +
                                 std::to_string(packet.body.sequence) +
                                 " applied before, though signed by its key: was that board's game put back from a backup?";
      if (packet.bundled.empty())
        quarantine(packet.path, board, reason, log);
      else
        quarantineEntry(packet.path, packet.entry, packet.bundled, board, reason, log);
      return;
    }
    std::error_code ignored;
    if (packet.bundled.empty()) std::filesystem::remove(packet.path, ignored);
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

// The entries of the bundle `bundle` that pass their checks, added to
// `byWorld`; the bundle whole, or each entry refused, goes to the
// quarantine. This world's own report, which the hub sends every member,
// is passed over quietly. Gives the number of entries read.
std::size_t checkBundle(const LeagueBoard& board, const std::filesystem::path& bundle,
                        std::map<std::string, std::vector<CheckedPacket>>& byWorld, const LeagueLog& log) {
  std::variant<std::vector<BundleEntry>, std::string> read = readBundle(bundle, bundleLimits(board));
  if (std::string* refusal = std::get_if<std::string>(&read)) {
    quarantine(bundle, board, "no bundle of the hub's: " + *refusal, log);
    return 0;
  }
  std::vector<BundleEntry>& entries = std::get<std::vector<BundleEntry>>(read);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    BundleEntry& entry = entries[i];
    std::variant<CheckedPacket, std::string> checked = checkPacketText(entry.name, entry.bytes, board);
    if (std::string* refusal = std::get_if<std::string>(&checked)) {
      quarantineEntry(bundle, i + 1, entry.bytes, board, *refusal, log);
      continue;
    }
    CheckedPacket& packet = std::get<CheckedPacket>(checked);
    if (packet.body.world == board.settings.world) continue;
    packet.path = bundle;
    packet.bundled = std::move(entry.bytes);
    packet.entry = i + 1;
    byWorld[packet.body.world].push_back(std::move(packet));
  }
  return entries.size();
}

// The bundles of this toss: in the hub's order, while the packets taken
// are fewer than a toss takes (the first always); the rest wait.
std::vector<std::filesystem::path> checkBundles(const LeagueBoard& board, std::size_t taken,
                                                std::map<std::string, std::vector<CheckedPacket>>& byWorld,
                                                const LeagueLog& log) {
  const std::size_t limit = packetsPerRun(board.roster);
  const std::vector<std::filesystem::path> bundles = bundleFiles(board.settings.inbound, board, kBundlesPerToss);
  std::vector<std::filesystem::path> read;
  for (const std::filesystem::path& bundle : bundles) {
    if (!read.empty() && taken >= limit) break;
    taken += checkBundle(board, bundle, byWorld, log);
    read.push_back(bundle);
  }
  if (read.size() < bundles.size())
    log.line("toss: " + std::to_string(bundles.size() - read.size()) + " bundle(s) or more wait for the next toss");
  return read;
}

// After the commit, the bundles read go: what of them waits for a gap is
// first a file of its own beside the packets this toss takes.
void finishBundles(const LeagueBoard& board, const std::vector<std::filesystem::path>& bundles,
                   const std::vector<CheckedPacket>& waiting) {
  for (const CheckedPacket& packet : waiting)
    writeSpoolFile(localInDirectory(board) /
                       packetFileName(board.settings.league, packet.body.world, packet.body.sequence),
                   packet.bundled);
  std::error_code ignored;
  for (const std::filesystem::path& bundle : bundles) std::filesystem::remove(bundle, ignored);
}

// What a toss cut off while it wrote a bundle's waiting packet left: the
// packet's ".new" file, which the bundle, still there, holds whole.
void removeCutOffWrites(const LeagueBoard& board) {
  std::vector<std::filesystem::path> left;
  std::error_code error;
  for (std::filesystem::directory_iterator it(localInDirectory(board), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.ends_with(".new") && isPacketFileName(name.substr(0, name.size() - 4), board.settings.league))
      left.push_back(it->path());
  }
  for (const std::filesystem::path& path : left) std::filesystem::remove(path, error);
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
  removeCutOffWrites(board);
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
            .applied = {}, .appliedCount = 0, .waiting = {}, .letters = 0, .today = today,
            .stallsBefore = readStalls(board, log), .stalls = {}};
  std::map<std::string, std::vector<CheckedPacket>> byWorld = checkedByWorld(board, files, log);
  // The hub's bundles come to a member's inbound; the hub's own toss takes
  // what the hub handed over.
  const std::vector<std::filesystem::path> bundles =
      board.isHub() ? std::vector<std::filesystem::path>{} : checkBundles(board, files.size(), byWorld, log);
  for (auto& [world, packets] : byWorld) toss.applyWorld(packets);
  // The stalls as the state now committed leaves them.
  const auto recordStalls = [&] {
    if (toss.stalls != toss.stallsBefore) writeStalls(board, toss.stalls);
  };
  if (toss.appliedCount == 0) {
    recordStalls();
    finishBundles(board, bundles, toss.waiting);
    log.line("toss: nothing applied");
    return 0;
  }
  commitToss(gameDirectory, toss);
  recordStalls();
  finishBundles(board, bundles, toss.waiting);
  std::error_code ignored;
  for (const std::filesystem::path& file : toss.applied) std::filesystem::remove(file, ignored);
  log.line("toss: applied " + std::to_string(toss.appliedCount) + " packet(s), " + std::to_string(toss.letters) +
           " letter(s) for this world");
  return 0;
}

}  // namespace realm::league
