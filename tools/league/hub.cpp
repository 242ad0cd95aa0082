#include "league/commands.hpp"

#include "league/flow_files.hpp"
#include "league/league_files.hpp"
#include "league/packet_intake.hpp"

namespace realm::league {

int runHub(const LeagueBoard& board) {
  const LeagueLog log = leagueLog(board);
  if (!board.isHub()) {
    log.line("hub: this board's world " + board.settings.world + " is not the league's hub (" + board.roster.hub + ")");
    return 1;
  }
  std::size_t found = 0;
  const std::vector<std::filesystem::path> files =
      packetFiles({board.settings.inbound, hubQueueDirectory(board)}, board.settings.league, found);
  if (found > files.size())
    log.line("hub: " + std::to_string(found) + " packets arrived; " + std::to_string(found - files.size()) +
             " wait for the next run");
  const int ownZone = board.ownWorld().address.zone;
  std::size_t forwarded = 0;
  for (const std::filesystem::path& file : files) {
    std::variant<CheckedPacket, std::string> checked = checkPacket(file, board);
    if (std::string* refusal = std::get_if<std::string>(&checked)) {
      quarantine(file, board, *refusal, log);
      continue;
    }
    const CheckedPacket& packet = std::get<CheckedPacket>(checked);
    const std::string name = file.filename().string();
    const std::string bytes = readLeagueFile(file, kMaxPacketBytes + 1024);
    bool attached = true;
    // The signed file itself goes on, unchanged: a copy for each member,
    // replaced whole, as the mailer may be sending an earlier one.
    for (const RosterWorld& world : board.roster.worlds) {
      if (world.tag == packet.body.world || world.tag == board.settings.world) continue;
      const std::filesystem::path copy = outgoingDirectory(board, world.tag) / name;
      writeSpoolFile(copy, bytes);
      attached = attachFile(board.settings.outbound, ownZone, world.address, copy) && attached;
    }
    // A busy flow file: the packet is forwarded again next run (members
    // drop the copy they already have).
    if (!attached) continue;
    if (packet.body.world == board.settings.world) {
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
    } else {
      moveFile(file, localInDirectory(board) / name);
    }
    ++forwarded;
  }
  log.line("hub: forwarded " + std::to_string(forwarded) + " packet(s)");
  return 0;
}

}  // namespace realm::league
