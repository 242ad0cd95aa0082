/*
 * Signs the packet bodies waiting in the outbox and passes them towards the hub, oldest entry
 * first. At the hub's own board they go into its queue folder; elsewhere each is written to the
 * spool and attached to the hub's flow file. The game lock is taken before the outbox is read and
 * held until the return, so the outbox written back at the end matches the one that was read.
 */
#include "league/commands.hpp"

#include <iostream>

#include "league/flow_files.hpp"
#include "league/packet_intake.hpp"
#include "league/signing.hpp"
#include "league/world_report.hpp"
#include "world/game_commit.hpp"

namespace realm::league {

int runSend(const LeagueBoard& board, const std::filesystem::path& gameDirectory, Clock& clock, int waitSeconds) {
  const LeagueLog log = leagueLog(board);
  std::optional<VisitLock> lock = waitForGameLock(gameDirectory, clock, waitSeconds);
  if (!lock) {
    log.line("send: a visit is in progress; the packets wait for the next send");
    return 0;
  }
  GameState game;
  game.directory = gameDirectory;
  Outbox outbox = pendingOutbox(game);
  if (outbox.pending.empty()) {
    std::cout << "Nothing to send.\n";
    return 0;
  }
  const SecretKey secret = loadSecretKey(board.settings.secretKey);
  // The receiving side verifies against the roster's key, so packets signed with another one would
  // be refused there after leaving the outbox here. Stopping now keeps them pending.
  if (publicKeyOf(secret) != board.ownWorld().key) {
    log.line("send: the secret key " + board.settings.secretKey.string() + " is not the key the roster lists for " +
             board.settings.world + "; nothing was sent");
    return 1;
  }
  const RosterWorld& hub = board.roster.hubWorld();
  std::size_t sent = 0;
  for (const std::string& body : outbox.pending) {
    const BodyClaim claim = claimOf(parseJsonDocument(body, kLeagueOutboxFile, JsonLimits{.maxBytes = kMaxPacketBytes, .maxDepth = 5, .maxValues = 20000}));
    const std::string name = packetFileName(board.settings.league, board.settings.world, claim.sequence);
    const std::string envelope = envelopeText(Envelope{.body = body, .signature = signText(body, secret)});
    if (board.isHub()) {
      // The hub's own packets go straight to its own fan-out.
      writeSpoolFile(hubQueueDirectory(board) / name, envelope);
    } else {
      const std::filesystem::path file = outgoingDirectory(board, hub.tag) / name;
      writeSpoolFile(file, envelope);
      // A failed attach ends the loop without counting this packet. If the second of three fails,
      // sent is 1 and the last two stay in the outbox in order; the next send writes the second
      // one's file again under the same name.
      if (!attachFile(board.settings.outbound, board.ownWorld().address.zone, hub.address, file)) break;
    }
    ++sent;
  }
  // What went out leaves the outbox; the rest waits for the next send.
  outbox.pending.erase(outbox.pending.begin(), outbox.pending.begin() + static_cast<std::ptrdiff_t>(sent));
  {
    // The outbox shrinks only after the files are out. A run cut off in between leaves the bodies
    // pending, and sending them again repeats their sequences, which toss refuses as replays once
    // applied.
    GameDirectoryCommit commit(gameDirectory);
    const std::string text = outboxText(outbox);
    commit.stage(kLeagueOutboxFile).append({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    commit.commit();
  }
  log.line("send: " + std::to_string(sent) + " packet(s) for the hub " + hub.tag + " at " + hub.address.text() +
           (outbox.pending.empty() ? "" : "; " + std::to_string(outbox.pending.size()) + " wait: its flow file is busy"));
  return 0;
}

}  // namespace realm::league
