/*
 * Lists the league's packets and bundles, decides whether a packet can be taken, and puts refused
 * files aside. The listing shares a run's limit among the sending worlds in turns, so that one
 * world with many files does not crowd out the others. A check goes from envelope to claim,
 * roster, signature, name and body, and answers with the packet or with the reason as text. The
 * quarantine functions log such a reason and then move the file, or write the entry's bytes, into
 * the spool.
 */
#include "league/packet_intake.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <system_error>

#include "league/league_files.hpp"
#include "league/signing.hpp"
#include "league/spool_records.hpp"
#include "platform/files/file_writes.hpp"
#include "platform/files/runtime_error.hpp"
#include "platform/files/directory_owner.hpp"
#include "platform/files/typed_file.hpp"

namespace realm::league {

std::filesystem::path outgoingDirectory(const LeagueBoard& board, const std::string& toWorld) {
  return board.settings.spool / "out" / toWorld;
}
std::filesystem::path localInDirectory(const LeagueBoard& board) { return board.settings.spool / "in"; }
std::filesystem::path hubQueueDirectory(const LeagueBoard& board) { return board.settings.spool / "hub"; }
std::filesystem::path quarantineDirectory(const LeagueBoard& board) { return board.settings.spool / "quarantine"; }
LeagueLog leagueLog(const LeagueBoard& board) {
  std::error_code ignored;
  // LeagueLog::line can create the log file but not its directory, and gives up silently when the
  // open fails, so the spool is made first.
  makeDirectories(board.settings.spool, ignored);
  return LeagueLog(board.settings.spool / "league.log");
}

std::size_t packetsPerRun(const Roster& roster) {
  return std::max(kMinPacketsPerRun, kPacketsPerWorldPerRun * (roster.worlds.size() + 1));
}

namespace {

// A world's packet files found so far, its first ones by name.
using WorldFiles = std::set<std::pair<std::string, std::filesystem::path>>;

// The fewest of each world's first files that still make up `limit`
// taken in turns: no world's later files are ever taken.
std::size_t turnsNeeded(const std::map<std::string, WorldFiles>& byWorld, std::size_t limit) {
  // Each turn takes one file from every world that still has one. With a limit of 4, a world of 5
  // files and a world of 1, the turns take 2, 1 and 1, so the answer is 3.
  std::size_t turns = 0;
  for (std::size_t taken = 0; taken < limit; ++turns) {
    std::size_t more = 0;
    for (const auto& [world, files] : byWorld)
      if (files.size() > turns) ++more;
    // All files are used up below the limit; without this the loop would never end.
    if (more == 0) break;
    taken += more;
  }
  return turns;
}

}  // namespace

// Works in two passes: the directories are read into one sorted set per world, trimmed as they
// grow, and then files are dealt out in turns up to the limit. `found` counts every packet file
// seen, those trimmed away included.
std::vector<std::filesystem::path> packetFiles(const std::vector<std::filesystem::path>& directories,
                                               const LeagueBoard& board, std::size_t& found) {
  const std::string& league = board.settings.league;
  const std::size_t limit = packetsPerRun(board.roster);
  // Files of a world the roster does not list share one turn: their names
  // cannot make the listing grow.
  const auto worldOf = [&](const std::string& name) {
    // The world's tag is what stands between the league's prefix and the last underscore. It can
    // be cut out this way only because isPacketFileName has accepted the name.
    const std::string tag = name.substr(league.size() + 1, name.rfind('_') - league.size() - 1);
    return board.roster.world(tag) ? tag : std::string();
  };
  std::map<std::string, WorldFiles> byWorld;
  std::size_t held = 0;
  found = 0;
  for (const std::filesystem::path& directory : directories) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
      const std::string name = it->path().filename().string();
      if (!isPacketFileName(name, league)) continue;
      // is_regular_file follows a link to its target, so links need a test of their own.
      if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
      ++found;
      byWorld[worldOf(name)].emplace(name, it->path());
      // Waiting for twice the limit spares a recount at each file, yet bounds what is held however
      // full the directories are. A file cut here could not be taken later: more files only lower
      // the number of turns or push it further back in its world's order.
      if (++held <= 2 * limit) continue;
      // Each world cut to the turns the run can take.
      const std::size_t turns = turnsNeeded(byWorld, limit);
      held = 0;
      for (auto& [world, files] : byWorld) {
        while (files.size() > turns) files.erase(std::prev(files.end()));
        held += files.size();
      }
    }
  }
  // One cursor for each world, pointing into byWorld, which must not change from here on.
  std::vector<std::pair<WorldFiles::const_iterator, WorldFiles::const_iterator>> next;
  for (const auto& [world, files] : byWorld) next.emplace_back(files.begin(), files.end());
  std::vector<std::pair<std::string, std::filesystem::path>> taken;
  // With files a1, a2, a3 and b1 and a limit of 3, the first round takes a1 and b1 and the second
  // a2. A round that takes nothing ends the loop. The sort afterwards puts the chosen files in
  // name order: a1, a2, b1.
  for (bool more = true; more && taken.size() < limit;) {
    more = false;
    for (auto& [at, end] : next) {
      if (at == end || taken.size() >= limit) continue;
      taken.push_back(*at++);
      more = true;
    }
  }
  std::sort(taken.begin(), taken.end());
  std::vector<std::filesystem::path> paths;
  for (auto& [name, path] : taken) paths.push_back(std::move(path));
  return paths;
}

// False only when the inbound is no directory. Strays are left where they are and logged once,
// through a list of names kept between runs; entries under a packet's or a taken bundle's name
// that are not regular files are quarantined.
bool sortOutStrays(const std::filesystem::path& inbound, const LeagueBoard& board, const LeagueLog& log) {
  std::error_code error;
  if (!std::filesystem::is_directory(inbound, error)) {
    log.line("the inbound " + inbound.lexically_normal().string() + " is missing; LEAGUE.CFG's inbound must name binkd's secure inbound");
    return false;
  }
  // Away from the hub, the hub's bundles are taken too; at the hub, whose
  // inbound is the members', one is a stray.
  const bool bundlesTaken = !board.isHub();
  const std::set<std::string> noticed = readNoticed(board);
  std::set<std::string> stillThere;
  // Gathered first and moved after the loop, since changing a directory during its iteration
  // leaves open what the iterator still shows.
  std::vector<std::filesystem::path> misnamed;
  for (std::filesystem::directory_iterator it(inbound, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code kind;
    // symlink_status does not follow links, so a link to a regular file counts as not regular.
    const bool regular = it->symlink_status(kind).type() == std::filesystem::file_type::regular;
    if (isPacketFileName(name, board.settings.league) ||
        (bundlesTaken && isBundleFileName(name, board.settings.league))) {
      if (!regular) misnamed.push_back(it->path());
      continue;
    }
    stillThere.insert(name);
    if (!noticed.contains(name))
      log.line("the inbound holds " + name + ", no packet of the league " + board.settings.league +
               " (another league's, or a stray file); left alone");
  }
  // A link or a folder under a packet's name is never followed: it goes
  // to the quarantine as it is.
  for (const std::filesystem::path& path : misnamed) {
    std::error_code kind;
    const bool link = std::filesystem::is_symlink(std::filesystem::symlink_status(path, kind));
    quarantine(path, board, link ? "a symbolic link, not a packet" : "not a regular file", log);
  }
  // The new list holds only what is there now, so a stray that goes away and later returns is
  // logged again. An unchanged list is not rewritten.
  if (stillThere != noticed) writeNoticed(board, stillThere);
  return true;
}

std::vector<std::filesystem::path> bundleFiles(const std::filesystem::path& directory, const LeagueBoard& board,
                                               std::size_t limit) {
  // Holds at most one path over the limit before the last is dropped. The names differ only in
  // eight lower-case hex digits, so path order is number order: with a limit of 2 and bundles 3, 1
  // and 2, bundles 1 and 2 are kept.
  std::set<std::filesystem::path> first;
  std::error_code error;
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    if (!isBundleFileName(it->path().filename().string(), board.settings.league)) continue;
    if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
    first.insert(it->path());
    if (first.size() > limit) first.erase(std::prev(first.end()));
  }
  return {first.begin(), first.end()};
}

BundleLimits bundleLimits(const LeagueBoard& board) {
  // A hub's run under the largest roster: a member whose roster is older
  // or smaller than the hub's still takes its bundles whole.
  const std::size_t entries = std::max(packetsPerRun(board.roster), kPacketsPerWorldPerRun * (kMaxWorlds + 1));
  // An entry may be as large as the text checkPacketText accepts. The file limit allows another
  // 1024 bytes for each entry, which leaves room for the zip's own headers.
  return {.maxEntries = entries, .maxEntryBytes = kMaxPacketBytes + 1024,
          .maxFileBytes = entries * (kMaxPacketBytes + 2048)};
}

std::variant<CheckedPacket, std::string> checkPacket(const std::filesystem::path& path, const LeagueBoard& board) {
  try {
    std::variant<CheckedPacket, std::string> checked =
        checkPacketText(path.filename().string(), readLeagueFile(path, kMaxPacketBytes + 1024), board);
    // Only a packet read from its own file gets a path; checkPacketText leaves it empty.
    if (CheckedPacket* packet = std::get_if<CheckedPacket>(&checked)) packet->path = path;
    return checked;
  } catch (const LeagueFileError& error) {
    return error.what();
  }
}

std::variant<CheckedPacket, std::string> checkPacketText(const std::string& name, const std::string& text,
                                                         const LeagueBoard& board) {
  try {
    if (text.size() > kMaxPacketBytes + 1024) return "larger than " + std::to_string(kMaxPacketBytes + 1024) + " bytes";
    const Envelope envelope = parseEnvelope(text, name);
    // The body is parsed before its signature is checked, because the world it claims decides
    // which key to check with. The limits on bytes, depth and values therefore have to hold
    // against text from anyone.
    const JsonDocument claimDoc = parseJsonDocument(envelope.body, name + " body", JsonLimits{.maxBytes = kMaxPacketBytes, .maxDepth = 5, .maxValues = 20000});
    const BodyClaim claim = claimOf(claimDoc);
    if (claim.league != board.settings.league) return "of another league (" + claim.league + ")";
    const RosterWorld* from = board.roster.world(claim.world);
    if (!from) return "from the world " + claim.world + ", which the roster does not list";
    if (!verifyText(envelope.body, envelope.signature, from->key))
      return "its signature is not " + claim.world + "'s key's (signed by another key, or altered after signing)";
    // The name is the one its contents give: the hub forwards a file under
    // its name, which goes in flow files and beside other worlds' packets.
    const std::string expected = packetFileName(claim.league, claim.world, claim.sequence);
    if (name != expected) return "its name is not " + expected + ", the name its contents give";
    // parseBody reads its league, world and sequence from the same text
    // with claimOf: they are the claim's.
    return CheckedPacket{.path = {}, .bodyText = envelope.body, .body = parseBody(envelope.body, name), .bundled = {},
                         .entry = 0};
  } catch (const LeagueFileError& error) {
    return error.what();
  }
}

void writeSpoolFile(const std::filesystem::path& path, const std::string& text) {
  std::error_code ignored;
  makeDirectories(path.parent_path(), ignored);
  writeLeagueFile(path, text);
}

// Tries a rename first and copies only when the two paths lie on different file systems. Any other
// failure is thrown with both paths and the system's reason.
void moveFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ignored;
  makeDirectories(to.parent_path(), ignored);
  const auto cannot = [&](int error) {
    return std::runtime_error(from.string() + ": cannot be moved to " + to.string() + " (" + std::strerror(error) + ")");
  };
  try {
    renameEntry(from, to, from.string());
    return;
  } catch (const RuntimeError& error) {
    if (error.code() != EXDEV) throw cannot(error.code());
  }
  // Across file systems: a copy made as a new file, so that nothing planted
  // under its name is followed or written through, then the original gone.
  const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) throw cannot(errno);
  struct stat status {};
  // The copy reads through this descriptor, so its kind is tested here and not by path. A pipe or
  // a folder ends as EINVAL.
  if (::fstat(in, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(in);
    throw cannot(EINVAL);
  }
  try {
    NewFile out(to, to.string());
    std::uint8_t buffer[65536];
    for (ssize_t got; (got = ::read(in, buffer, sizeof buffer)) != 0;) {
      if (got < 0) throw cannot(errno);
      out.append({buffer, static_cast<std::size_t>(got)});
    }
    out.finish();
  } catch (const RuntimeError& error) {
    ::close(in);
    throw cannot(error.code());
  } catch (...) {
    ::close(in);
    throw;
  }
  ::close(in);
  // Removed only once the copy is finished, so a failure before this leaves the original in place.
  removeEntryIfPresent(from, from.string());
}

void quarantineEntry(const std::filesystem::path& bundle, std::size_t index, const std::string& bytes,
                     const LeagueBoard& board, const std::string& reason, const LeagueLog& log) {
  // Built from the bundle's name and the entry's index, as in ABC_000000ff.rlb.3. The name stored
  // in the archive is the sender's choice and never becomes part of a path.
  const std::string name = bundle.filename().string() + "." + std::to_string(index);
  log.line("refused " + name + ", the entry " + std::to_string(index) + " of " + bundle.filename().string() + ": " +
           reason);
  writeSpoolFile(quarantineDirectory(board) / name, bytes);
}

void quarantine(const std::filesystem::path& path, const LeagueBoard& board, const std::string& reason,
                const LeagueLog& log) {
  log.line("refused " + path.filename().string() + ": " + reason);
  std::error_code error;
  const std::filesystem::path to = quarantineDirectory(board) / path.filename();
  try {
    moveFile(path, to);
  } catch (const std::runtime_error&) {
    // What cannot be moved is deleted instead, so that it does not stay among the incoming files.
    // For a link, remove takes away the link itself and leaves its target.
    std::filesystem::remove(path, error);
  }
}

}  // namespace realm::league
