/*
 * Signs the packet bodies pending in the game's outbox and passes them towards the hub. runSend
 * takes the game lock, gathers the bodies, checks the secret key against the roster, has
 * writePackets write the files, attaches them to the hub's flow file and only then commits the
 * emptied outbox. At the hub itself the packets go into its own queue and no flow file is touched.
 */
#include "league/commands.hpp"

#include <iostream>

#include "league/flow_files.hpp"
#include "league/packet_intake.hpp"
#include "league/signing.hpp"
#include "league/world_report.hpp"
#include "world/game_commit.hpp"

namespace realm::league {

namespace {

// Each pending body signed and written as a packet; the packets that go on
// the hub's flow file (none at the hub itself).
std::vector<std::filesystem::path> writePackets(const LeagueBoard& board, const Outbox& outbox,
                                                const SecretKey& secret) {
  const RosterWorld& hub = board.roster.hubWorld();
  std::vector<std::filesystem::path> files;
  for (const std::string& body : outbox.pending) {
    // Parsed only to learn the sequence number for the file name. The signature covers the body's
    // exact text, so that text goes into the envelope unchanged; writing the parsed JSON out again
    // could break the signature.
    const BodyClaim claim = claimOf(parseJsonDocument(body, kLeagueOutboxFile, JsonLimits{.maxBytes = kMaxPacketBytes, .maxDepth = 5, .maxValues = 20000}));
    const std::string name = packetFileName(board.settings.league, board.settings.world, claim.sequence);
    const std::string envelope = envelopeText(Envelope{.body = body, .signature = signText(body, secret)});
    if (board.isHub()) {
      // The hub's own packets go straight to its own fan-out, which keeps them.
      writeSpoolFile(hubQueueDirectory(board) / name, envelope);
    } else {
      files.push_back(outgoingDirectory(board, hub.tag) / name);
      writeSpoolFile(files.back(), envelope);
      keepFile(board, files.back(), envelope);
    }
  }
  return files;
}

// The outbox as it is now, in one commit of the game directory.
void commitOutbox(const std::filesystem::path& gameDirectory, const Outbox& outbox) {
  GameDirectoryCommit commit(gameDirectory);
  const std::string text = outboxText(outbox);
  commit.stage(kLeagueOutboxFile).append({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  commit.commit();
}

}  // namespace

int runSend(const LeagueBoard& board, const std::filesystem::path& gameDirectory, Clock& clock,
            const RunOptions& options) {
  const LeagueLog log = leagueLog(board);
  std::error_code error;
  // With an error code given, a path that cannot be examined counts as missing instead of
  // throwing. The hub skips the test because its packets do not go through the outbound here.
  if (!board.isHub() && !std::filesystem::is_directory(board.settings.outbound, error)) {
    log.line("send: the outbound " + board.settings.outbound.lexically_normal().string() +
             " is missing; LEAGUE.CFG's outbound must name binkd's outbound; nothing was sent");
    return 1;
  }
  // Held to the end of the run, from before the outbox is read until after it is committed, so a
  // visit that takes the same lock cannot change it in between.
  std::optional<VisitLock> lock = waitForGameLock(gameDirectory, clock, options.waitSeconds);
  if (!lock) {
    log.line("send: a visit is in progress; the packets wait for the next send");
    return 0;
  }
  pruneKeptCopies(board, options.busy.nowSeconds, options.keepDays);
  GameState game;
  game.directory = gameDirectory;
  Outbox outbox = pendingOutbox(game);
  if (outbox.pending.empty()) {
    std::cout << "Nothing to send.\n";
    return 0;
  }
  const SecretKey secret = loadSecretKey(board.settings.secretKey);
  // Compared before any packet is written: one signed with another key would be refused on
  // arrival, where the roster's key is used.
  if (publicKeyOf(secret) != board.ownWorld().key) {
    log.line("send: the secret key " + board.settings.secretKey.string() + " is not the key the roster lists for " +
             board.settings.world + "; nothing was sent");
    return 1;
  }
  const RosterWorld& hub = board.roster.hubWorld();
  const std::vector<std::filesystem::path> files = writePackets(board, outbox, secret);
  // One look at the hub's flow file for all of them.
  if (!board.isHub()) {
    Outbound outbound(board.settings.outbound, board.ownWorld().address.zone, options.busy, clock, log);
    // On failure the packet files are already written, but the outbox is not emptied, so its
    // bodies are still there for the next send.
    if (!outbound.attach(hub.address, files)) {
      log.line("send: " + std::to_string(outbox.pending.size()) + " packet(s) wait: the hub " + hub.tag +
               "'s flow file stayed busy");
      return kExitBusy;
    }
  }
  // Counted before the clear, for the log line below.
  const std::size_t sent = outbox.pending.size();
  outbox.pending.clear();
  commitOutbox(gameDirectory, outbox);
  log.line("send: " + std::to_string(sent) + " packet(s) for the hub " + hub.tag + " at " + hub.address.text());
  return 0;
}

}  // namespace realm::league
