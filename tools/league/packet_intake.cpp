#include "league/packet_intake.hpp"

#include <algorithm>
#include <map>
#include <system_error>

#include "league/league_files.hpp"
#include "league/signing.hpp"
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
  makeDirectories(board.settings.spool, ignored);
  return LeagueLog(board.settings.spool / "league.log");
}

std::vector<std::filesystem::path> packetFiles(const std::vector<std::filesystem::path>& directories,
                                               const std::string& league, std::size_t& found) {
  std::vector<std::filesystem::path> files;
  found = 0;
  for (const std::filesystem::path& directory : directories) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
      if (!isPacketFileName(it->path().filename().string(), league)) continue;
      if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
      ++found;
      files.push_back(it->path());
    }
  }
  const auto byName = [](const auto& a, const auto& b) { return a.filename() < b.filename(); };
  std::sort(files.begin(), files.end(), byName);
  if (files.size() <= kMaxPacketsPerRun) return files;
  // More than one run takes: each world's first packets in turn, so that
  // a world whose packets wait for a missing one holds up no other world.
  std::map<std::string, std::vector<std::filesystem::path>> byWorld;
  for (std::filesystem::path& file : files) {
    const std::string name = file.filename().string();
    byWorld[name.substr(0, name.rfind('_'))].push_back(std::move(file));
  }
  std::vector<std::filesystem::path> taken;
  for (std::size_t turn = 0; taken.size() < kMaxPacketsPerRun; ++turn)
    for (auto& [world, names] : byWorld)
      if (turn < names.size() && taken.size() < kMaxPacketsPerRun) taken.push_back(std::move(names[turn]));
  std::sort(taken.begin(), taken.end(), byName);
  return taken;
}

std::variant<CheckedPacket, std::string> checkPacket(const std::filesystem::path& path, const LeagueBoard& board) {
  const std::string name = path.filename().string();
  try {
    const std::string text = readLeagueFile(path, kMaxPacketBytes + 1024);
    const Envelope envelope = parseEnvelope(text, name);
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
    CheckedPacket packet{.path = path, .bodyText = envelope.body, .body = parseBody(envelope.body, name)};
    if (packet.body.sequence != claim.sequence) return "no packet";
    return packet;
  } catch (const LeagueFileError& error) {
    return error.what();
  }
}

void writeSpoolFile(const std::filesystem::path& path, const std::string& text) {
  std::error_code ignored;
  makeDirectories(path.parent_path(), ignored);
  replaceFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void moveFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  makeDirectories(to.parent_path(), error);
  std::filesystem::rename(from, to, error);
  if (!error) return;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
  if (error) throw std::runtime_error(from.string() + ": cannot be moved to " + to.string() + " (" + error.message() + ")");
  std::filesystem::remove(from, error);
}

void quarantine(const std::filesystem::path& path, const LeagueBoard& board, const std::string& reason,
                const LeagueLog& log) {
  log.line("refused " + path.filename().string() + ": " + reason);
  std::error_code error;
  const std::filesystem::path to = quarantineDirectory(board) / path.filename();
  try {
    moveFile(path, to);
  } catch (const std::runtime_error&) {
    std::filesystem::remove(path, error);
  }
}

}  // namespace realm::league
