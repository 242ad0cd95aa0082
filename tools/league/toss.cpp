#include "league/commands.hpp"

#include <map>

#include "league/packet_intake.hpp"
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
  std::vector<std::filesystem::path> applied;
  std::size_t letters = 0;

  void apply(const CheckedPacket& packet) {
    WorldEntry& entry = league.worlds[packet.body.world];
    entry.sequence = packet.body.sequence;
    if (packet.body.report) {
      entry.reportText = packet.bodyText;
      entry.report = packet.body;
    }
    const RosterWorld& from = *board.roster.world(packet.body.world);
    for (const Letter& letter : packet.body.letters) {
      if (letter.toWorld != board.settings.world) continue;
      std::string text = letterLabel(letter.fromName, from.board) + letter.text;
      text.resize(std::min(text.size(), kLetterWidth));
      sendMessage(game, text, kNoSender, letter.toNation);
      ++letters;
    }
    applied.push_back(packet.path);
  }

  // A world's packets in sequence order: each next one applied, what was
  // applied before refused, a gap waits for the packet missing.
  void applyWorld(std::vector<CheckedPacket>& packets) {
    std::sort(packets.begin(), packets.end(),
              [](const auto& a, const auto& b) { return a.body.sequence < b.body.sequence; });
    for (const CheckedPacket& packet : packets) {
      const long long last = league.worlds[packet.body.world].sequence;
      const std::string name = packet.path.filename().string();
      if (packet.body.sequence <= last) {
        quarantine(packet.path, board, "a replay: " + packet.body.world + "'s sequence " +
                                           std::to_string(packet.body.sequence) + " was applied before", log);
      } else if (packet.body.sequence == last + 1) {
        apply(packet);
      } else {
        log.line("toss: " + name + " waits for " + packet.body.world + "'s sequence " + std::to_string(last + 1));
        return;
      }
    }
  }
};

}  // namespace

int runToss(const LeagueBoard& board, const std::filesystem::path& gameDirectory, Clock& clock, int waitSeconds) {
  const LeagueLog log = leagueLog(board);
  std::optional<VisitLock> lock = waitForGameLock(gameDirectory, clock, waitSeconds);
  if (!lock) {
    log.line("toss: a visit is in progress; the packets wait for the next toss");
    return 0;
  }
  // At the hub, the inbound is the hub's to forward; what is this world's
  // to apply it hands over.
  std::vector<std::filesystem::path> sources{localInDirectory(board)};
  if (!board.isHub()) sources.push_back(board.settings.inbound);
  std::size_t found = 0;
  const std::vector<std::filesystem::path> files = packetFiles(sources, board.settings.league, found);
  if (found > files.size())
    log.line("toss: " + std::to_string(found) + " packets arrived; " + std::to_string(found - files.size()) +
             " wait for the next toss");

  GameState game;
  game.directory = gameDirectory;
  // The letters look for free records of the message store: a commit cut
  // off before is made whole first.
  completeInterruptedGameCommit(gameDirectory);
  Toss toss{.board = board, .log = log, .game = game, .league = pendingLeagueState(game), .applied = {}, .letters = 0};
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
  for (auto& [world, packets] : byWorld) toss.applyWorld(packets);
  if (toss.applied.empty()) {
    log.line("toss: nothing applied");
    return 0;
  }
  // One commit: the state and the letters, whole or not at all. Applied
  // packets left behind by a toss cut off after it are replays next time.
  GameDirectoryCommit commit(gameDirectory);
  stageHeldWrites(commit, game);
  const std::string state = leagueStateText(toss.league);
  commit.stage(kLeagueStateFile).append({reinterpret_cast<const std::uint8_t*>(state.data()), state.size()});
  commit.commit();
  std::error_code ignored;
  for (const std::filesystem::path& file : toss.applied) std::filesystem::remove(file, ignored);
  log.line("toss: applied " + std::to_string(toss.applied.size()) + " packet(s), " + std::to_string(toss.letters) +
           " letter(s) for this world");
  return 0;
}

}  // namespace realm::league
