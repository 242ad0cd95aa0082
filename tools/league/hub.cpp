#include "league/commands.hpp"

#include <set>

#include "league/fan_out.hpp"
#include "league/flow_files.hpp"
#include "league/league_bundle.hpp"
#include "league/league_files.hpp"
#include "league/packet_intake.hpp"
#include "league/spool_records.hpp"
#include "platform/files/file_writes.hpp"

namespace realm::league {

namespace {

// A packet on its way to the members, and the members it goes to.
struct Forwarding {
  std::filesystem::path file;
  std::filesystem::path kept;
  std::string world;
  long long sequence = 0;
  std::vector<std::string> members;
};

// The members but `from` and the hub's own world.
std::vector<const RosterWorld*> membersBut(const LeagueBoard& board, const std::string& from) {
  std::vector<const RosterWorld*> members;
  for (const RosterWorld& world : board.roster.worlds)
    if (world.tag != from && world.tag != board.settings.world) members.push_back(&world);
  return members;
}

// Puts the kept packet `kept` beside the others waiting for each of
// `members`, to be attached to their flow files.
void queueCopies(FanOut& fanOut, const std::filesystem::path& kept, const std::vector<const RosterWorld*>& members,
                 std::map<std::string, std::vector<std::filesystem::path>>& copies) {
  for (const RosterWorld* member : members) copies[member->tag].push_back(fanOut.place(kept, member->tag));
}

// Attaches each member's copies to its flow file, one look at each; gives
// the members whose flow file stayed busy. With `fanOut`, the bundles no
// longer named there leave the member's folder.
std::set<std::string> attachCopies(const LeagueBoard& board, Outbound& outbound,
                                   const std::map<std::string, std::vector<std::filesystem::path>>& copies,
                                   FanOut* sweeping = nullptr) {
  std::set<std::string> busy;
  for (const auto& [tag, files] : copies) {
    Outbound::HeldFlowFile sweep;
    if (sweeping)
      sweep = [sweeping, &member = tag](const std::set<std::string>& lines) { sweeping->sweepBundles(member, lines); };
    if (!outbound.attach(board.roster.world(tag)->address, files, sweep)) busy.insert(tag);
  }
  return busy;
}

std::string listed(const std::set<std::string>& tags) {
  std::string text;
  for (const std::string& tag : tags) text += (text.empty() ? "" : ", ") + tag;
  return text;
}

bool outboundPresent(const LeagueBoard& board, const LeagueLog& log, const std::string& command) {
  std::error_code error;
  if (std::filesystem::is_directory(board.settings.outbound, error)) return true;
  log.line(command + ": the outbound " + board.settings.outbound.lexically_normal().string() +
           " is missing; LEAGUE.CFG's outbound must name binkd's outbound");
  return false;
}

// Whether a packet the hub has checked is to be forwarded, given the
// highest sequence forwarded of its world: one forwarded before is
// dropped when it is the very file again, and refused when it is another
// of the same number; one below the mark with no copy kept goes on.
bool forwardable(const LeagueBoard& board, const std::filesystem::path& file, const CheckedPacket& packet,
                 long long mark, const LeagueLog& log) {
  const std::string name = file.filename().string();
  const std::string& world = packet.body.world;
  const long long sequence = packet.body.sequence;
  if (sequence > mark) return true;
  const std::string bytes = readLeagueFile(file, kMaxPacketBytes + 1024);
  // Forwarded before: the very file again is dropped; another file of
  // the same number, though signed, is no packet to pass on.
  const std::optional<std::string> kept = keptCopy(board, name);
  if (kept && *kept == bytes) {
    log.line("hub: dropped " + name + ": " + world + "'s sequence " + std::to_string(sequence) +
             " was forwarded before");
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return false;
  }
  if (kept) {
    quarantine(file, board, "not " + world + "'s sequence " + std::to_string(sequence) +
                                " forwarded before, though signed by its key: was that board's game put back "
                                "from a backup?", log);
    return false;
  }
  // Below the highest forwarded, with no copy kept: one lost on its way
  // here, or forwarded before the copies now kept, sent again by its
  // board. Members drop what they already applied.
  log.line("hub: " + name + " is below " + world + "'s sequence " + std::to_string(mark) +
           " forwarded before, and no copy of it is kept here: forwarded as a packet sent again");
  return true;
}

// The packets of this run that go on, each kept; what was refused is
// quarantined or dropped.
std::vector<Forwarding> keepForwarded(const LeagueBoard& board, const std::vector<std::filesystem::path>& files,
                                      ForwardMarks& marks, FanOut& fanOut, const LeagueLog& log) {
  std::vector<Forwarding> forwarding;
  for (const std::filesystem::path& file : files) {
    std::variant<CheckedPacket, std::string> checked = checkPacket(file, board);
    if (std::string* refusal = std::get_if<std::string>(&checked)) {
      quarantine(file, board, *refusal, log);
      continue;
    }
    const CheckedPacket& packet = std::get<CheckedPacket>(checked);
    if (!forwardable(board, file, packet, marks[packet.body.world], log)) continue;
    Forwarding next{.file = file, .kept = fanOut.keep(file), .world = packet.body.world,
                    .sequence = packet.body.sequence, .members = {}};
    for (const RosterWorld* member : membersBut(board, packet.body.world)) next.members.push_back(member->tag);
    forwarding.push_back(std::move(next));
  }
  return forwarding;
}

// The run's packets as one bundle, kept under a number no earlier bundle
// had, placed for each member that has a packet in it; gives the kept
// bundle, or nothing when no member has.
std::optional<std::filesystem::path> bundleForMembers(const LeagueBoard& board,
                                                      const std::vector<Forwarding>& forwarding, FanOut& fanOut,
                                                      long long nowSeconds,
                                                      std::map<std::string, std::vector<std::filesystem::path>>& copies) {
  std::set<std::string> members;
  for (const Forwarding& packet : forwarding) members.insert(packet.members.begin(), packet.members.end());
  if (members.empty()) return std::nullopt;
  std::vector<BundleEntry> entries;
  for (const Forwarding& packet : forwarding)
    entries.push_back({.name = packet.file.filename().string(),
                       .bytes = readLeagueFile(packet.kept, kMaxPacketBytes + 1024)});
  const unsigned long long number = fanOut.bundleNumber({members.begin(), members.end()}, nowSeconds);
  const std::filesystem::path kept =
      fanOut.keepBundle(bundleFileName(board.settings.league, number), bundleBytes(entries, nowSeconds));
  for (const std::string& member : members) copies[member].push_back(fanOut.placeBundle(kept, member));
  return kept;
}

// What a run forwarded and what waits for a member's busy flow file.
struct Forwarded {
  std::size_t forwarded = 0;
  std::size_t waiting = 0;
};

// Takes each packet whose copies all reached their flow files out of the
// inbound and raises its world's mark; the moves reach the disk before
// the marks that count on them.
Forwarded finishForwarding(const LeagueBoard& board, const std::vector<Forwarding>& forwarding,
                           const std::set<std::string>& busy, ForwardMarks& marks) {
  Forwarded done;
  std::set<std::filesystem::path> moved;  // the folders whose names changed
  for (const Forwarding& packet : forwarding) {
    // A member's busy flow file: the packet is forwarded again next run
    // (members drop the copy they already have).
    bool attached = true;
    for (const std::string& member : packet.members) attached = attached && !busy.contains(member);
    if (!attached) {
      ++done.waiting;
      continue;
    }
    const std::string name = packet.file.filename().string();
    if (packet.world == board.settings.world) {
      removeEntryIfPresent(packet.file, packet.file.string());
    } else {
      moveFile(packet.file, localInDirectory(board) / name);
      moved.insert(localInDirectory(board));
    }
    moved.insert(packet.file.parent_path());
    // Only once the packet has left the inbound: a run cut off before
    // forwards it again rather than drop it.
    marks[packet.world] = std::max(marks[packet.world], packet.sequence);
    ++done.forwarded;
  }
  for (const std::filesystem::path& directory : moved) syncDirectory(directory, directory.string());
  if (done.forwarded > 0) writeForwardMarks(board, marks);
  return done;
}

}  // namespace

int runHub(const LeagueBoard& board, Clock& clock, const RunOptions& options) {
  const LeagueLog log = leagueLog(board);
  if (!board.isHub()) {
    log.line("hub: this board's world " + board.settings.world + " is not the league's hub (" + board.roster.hub + ")");
    return 1;
  }
  if (!sortOutStrays(board.settings.inbound, board, log) || !outboundPresent(board, log, "hub")) return 1;
  pruneKeptCopies(board, options.busy.nowSeconds, options.keepDays);
  std::size_t found = 0;
  const std::vector<std::filesystem::path> files =
      packetFiles({board.settings.inbound, hubQueueDirectory(board)}, board, found);
  if (found > files.size())
    log.line("hub: " + std::to_string(found) + " packets arrived; " + std::to_string(found - files.size()) +
             " wait for the next run");
  ForwardMarks marks = readForwardMarks(board, log);
  FanOut fanOut(board);
  const std::vector<Forwarding> forwarding = keepForwarded(board, files, marks, fanOut, log);
  std::map<std::string, std::vector<std::filesystem::path>> copies;
  const std::optional<std::filesystem::path> bundle =
      bundleForMembers(board, forwarding, fanOut, options.busy.nowSeconds, copies);
  // Every copy on disk before a flow file names it.
  fanOut.flush();
  Outbound outbound(board.settings.outbound, board.ownWorld().address.zone, options.busy, clock, log);
  const std::set<std::string> busy = attachCopies(board, outbound, copies, &fanOut);
  const Forwarded done = finishForwarding(board, forwarding, busy, marks);
  if (bundle) fanOut.dropOlderBundles(*bundle);
  if (!busy.empty()) {
    log.line("hub: forwarded " + std::to_string(done.forwarded) + " packet(s); " + std::to_string(done.waiting) +
             " wait for the next run: the flow files of " + listed(busy) + " stayed busy");
    return kExitBusy;
  }
  log.line("hub: forwarded " + std::to_string(done.forwarded) + " packet(s)" +
           (bundle ? " in " + bundle->filename().string() : ""));
  return 0;
}

int runResend(const LeagueBoard& board, const std::string& world, long long fromSequence, Clock& clock,
              const RunOptions& options) {
  const LeagueLog log = leagueLog(board);
  if (!board.roster.world(world)) {
    log.line("resend: the roster lists no world " + world);
    return 1;
  }
  if (!board.isHub() && world != board.settings.world) {
    log.line("resend: this board sends only its own world " + board.settings.world + "'s packets; " + world +
             "'s are sent again at the hub's board or at " + world + "'s");
    return 1;
  }
  if (!outboundPresent(board, log, "resend")) return 1;
  const std::vector<std::filesystem::path> kept = keptCopies(board, world, fromSequence);
  // The missing one first: without it, those after it mend nothing.
  if (kept.empty() || kept.front().filename() != packetFileName(board.settings.league, world, fromSequence)) {
    log.line("resend: no copy of " + world + "'s sequence " + std::to_string(fromSequence) + " is kept here");
    return 1;
  }
  // Each member drops what it already applied, so the copies may go to all.
  std::map<std::string, std::vector<std::filesystem::path>> copies;
  std::vector<const RosterWorld*> members =
      board.isHub() ? membersBut(board, world) : std::vector<const RosterWorld*>{&board.roster.hubWorld()};
  FanOut fanOut(board);
  for (const std::filesystem::path& file : kept) queueCopies(fanOut, file, members, copies);
  fanOut.flush();
  Outbound outbound(board.settings.outbound, board.ownWorld().address.zone, options.busy, clock, log);
  const std::set<std::string> busy = attachCopies(board, outbound, copies);
  log.line("resend: " + std::to_string(kept.size()) + " packet(s) of " + world + "'s from sequence " +
           std::to_string(fromSequence) + " sent again" +
           (busy.empty() ? "" : "; not to " + listed(busy) + ", whose flow files stayed busy"));
  return busy.empty() ? 0 : kExitBusy;
}

}  // namespace realm::league
