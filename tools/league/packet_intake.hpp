#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "league/league_board.hpp"
#include "league/league_bundle.hpp"
#include "league/league_log.hpp"
#include "league/packet.hpp"

// What toss and hub do first with every file that arrives: find this
// league's packets, refuse what is too large, not JSON, not signed by the
// roster key of the world it names, of another league or out of bounds,
// and move what is refused to the quarantine with a log line.

namespace realm::league {

// A packet whose signature and contents were checked.
struct CheckedPacket {
  std::filesystem::path path;  // its file; for a bundle's entry, the bundle
  std::string bodyText;
  PacketBody body;
  std::string bundled;     // a bundle's entry: its bytes, which have no file of their own
  std::size_t entry = 0;   // and its number there, from 1
};

// The packets one run looks at: kPacketsPerWorldPerRun for each world
// the roster lists (and one more for names of no listed world), at least
// kMinPacketsPerRun; the rest wait for the next.
inline constexpr std::size_t kMinPacketsPerRun = 200;
inline constexpr std::size_t kPacketsPerWorldPerRun = 4;
std::size_t packetsPerRun(const Roster& roster);

// This league's packet files in `directories`, in name order, at most
// packetsPerRun(): beyond that, each world's first ones in turn, so that a
// world's flood or its packets waiting for a missing one hold up no other
// world. `found` says how many there were. What the listing holds at once
// is bounded by the same number, whatever the folders hold.
std::vector<std::filesystem::path> packetFiles(const std::vector<std::filesystem::path>& directories,
                                               const LeagueBoard& board, std::size_t& found);

// This league's bundles in the inbound `directory`, in name order (the
// hub's order), at most `limit` of them.
std::vector<std::filesystem::path> bundleFiles(const std::filesystem::path& directory, const LeagueBoard& board,
                                               std::size_t limit);
// What a member's toss reads of a bundle: the packets of a hub's run under
// the largest roster, no more.
BundleLimits bundleLimits(const LeagueBoard& board);

// Logs, once each, what the inbound holds that is no packet of this
// league's (nor, away from the hub, a bundle of them; the names logged are
// remembered in the spool), and moves a symlink or anything but a regular
// file bearing a packet's or a bundle's name to the quarantine. False, with
// a log line, when the inbound is missing.
bool sortOutStrays(const std::filesystem::path& inbound, const LeagueBoard& board, const LeagueLog& log);

// The file checked, or why it is refused.
std::variant<CheckedPacket, std::string> checkPacket(const std::filesystem::path& path, const LeagueBoard& board);
// The same checks of the bytes `text` that travelled under the name `name`.
std::variant<CheckedPacket, std::string> checkPacketText(const std::string& name, const std::string& text,
                                                         const LeagueBoard& board);

// Moves a refused file out of the way into the spool's quarantine and says
// why in the log.
void quarantine(const std::filesystem::path& path, const LeagueBoard& board, const std::string& reason,
                const LeagueLog& log);
// Keeps the refused entry numbered `index` of the bundle `bundle` in the
// quarantine as "BUNDLE.N" (its own name is never a path here), and says
// why in the log.
void quarantineEntry(const std::filesystem::path& bundle, std::size_t index, const std::string& bytes,
                     const LeagueBoard& board, const std::string& reason, const LeagueLog& log);

// Writes `text` as the file at `path` in one step, on disk before it is
// there, making its folder when needed: a reader sees the old file or the
// new one whole.
void writeSpoolFile(const std::filesystem::path& path, const std::string& text);

// Moves `from` to `to`, across file systems too: there as a new file,
// never written through whatever was planted under its name.
void moveFile(const std::filesystem::path& from, const std::filesystem::path& to);

// The spool's folders: packets waiting to go out to a world, packets this
// board's own toss takes (at the hub), the hub's own world's packets, the
// quarantine.
std::filesystem::path outgoingDirectory(const LeagueBoard& board, const std::string& toWorld);
std::filesystem::path localInDirectory(const LeagueBoard& board);
std::filesystem::path hubQueueDirectory(const LeagueBoard& board);
std::filesystem::path quarantineDirectory(const LeagueBoard& board);
LeagueLog leagueLog(const LeagueBoard& board);

}  // namespace realm::league
