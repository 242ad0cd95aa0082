/*
 * Carries out the hub's roster add, remove and list. Add and remove refuse to run away from the
 * hub, then hand an edit function to changeRoster, which takes the lock, reads the file, lets the
 * edit turn the old text into a new one and writes that back. List prints the roster already
 * loaded in the board and takes no lock. A refusal, or a lock that stays held, gives exit code 1.
 */
#include "league/roster_commands.hpp"

#include "league/binkd_config.hpp"
#include "league/league_files.hpp"
#include "league/league_log.hpp"
#include "league/roster_lock.hpp"
#include "league/roster_text.hpp"
#include "league/wire_text.hpp"

namespace realm::league {

namespace {

// The roster is the hub's to keep; every other board installs the one the
// hub publishes.
bool atHub(const LeagueBoard& board, const std::string& command) {
  if (board.isHub()) return true;
  errorLine("roster " + command + ": this board's world " + board.settings.world + " is not the league's hub (" +
            board.roster.hub + "); the roster is kept at the hub's board");
  return false;
}

// Reads the roster under its lock, applies `edit` and writes the result
// whole: the exit code.
template <typename Edit>
int changeRoster(const LeagueBoard& board, const std::string& command, Clock& clock, int waitSeconds, Edit edit,
                 const std::string& doneLine, std::ostream& out) {
  const std::filesystem::path& path = board.settings.roster;
  // Held until the function returns, so it covers the read, the edit and the write below.
  std::optional<RosterLock> lock = RosterLock::wait(path, clock, waitSeconds);
  if (!lock) {
    errorLine("roster " + command + ": " + RosterLock::lockFile(path).string() + " stayed locked for " +
              std::to_string(waitSeconds) + " seconds by another roster command; nothing was changed");
    return 1;
  }
  // Read afresh under the lock instead of using board.roster, which was loaded before the lock was
  // held: an edit built on that could undo a change another command has just written.
  const std::string text = readLeagueFile(path, 256 * 1024);
  const RosterEdit edited = edit(text);
  // An edit without text is a refusal: the file stays as it was and the edit's own reason is
  // printed.
  if (!edited.text) {
    errorLine("roster " + command + ": " + edited.refusal);
    return 1;
  }
  writeLeagueFile(path, *edited.text);
  out << doneLine << "\n";
  return 0;
}

// `text` (code page 437) cut or padded to `width` characters, as UTF-8.
std::string column(const std::string& text, std::size_t width) {
  // Cut and padded while one byte is still one character; in UTF-8 a character may take several
  // bytes, and a cut could split one. With width 8, "ABC" gets five spaces.
  std::string cut = text.substr(0, width);
  cut.resize(width, ' ');
  return toWireText(cut);
}

}  // namespace

int runRosterAdd(const LeagueBoard& board, const std::string& world, const std::string& key, const RosterMember& member,
                 Clock& clock, int waitSeconds, std::ostream& out) {
  if (!atHub(board, "add")) return 1;
  // The arguments are checked before the lock is asked for, so a mistyped one fails at once
  // without waiting for another command.
  if (!isLeagueTag(world)) {
    errorLine("roster add: " + world + ": a world's tag is 1 to 8 capital letters and digits");
    return 1;
  }
  // As the roster's reader and the packets' check take a key.
  const std::optional<PublicKey> publicKey = parseKeyHex(key);
  if (!publicKey) {
    errorLine("roster add: " + key + ": not a public key of 64 hex digits (as realmholds-league keygen prints)");
    return 1;
  }
  if (!member.address) {
    errorLine("roster add: --address=ADDRESS is needed: the FTN address of " + world + "'s board");
    return 1;
  }
  const std::optional<FtnAddress> address = parseFtnAddress(*member.address);
  if (!address) {
    errorLine("roster add: " + *member.address + ": not an FTN address such as 21:1/100");
    return 1;
  }
  const NewRosterWorld entry{world, member.board.value_or(world), *address, *publicKey};
  const std::string path = board.settings.roster.string();
  // The edit runs before changeRoster returns, so its references to path and entry stay valid. The
  // done line is built here but printed only after the write.
  return changeRoster(
      board, "add", clock, waitSeconds, [&](const std::string& text) { return addRosterWorld(text, path, entry); },
      "roster add: " + world + " (" + entry.board + ", " + address->text() + ") is on the roster " + path +
          "; send it to every member, and give the board its session password in binkd's configuration:\n"
          "  node " +
          address->text() + "@" + kBinkdDomain + " - PASSWORD",
      out);
}

int runRosterRemove(const LeagueBoard& board, const std::string& world, Clock& clock, int waitSeconds,
                    std::ostream& out) {
  if (!atHub(board, "remove")) return 1;
  const std::string path = board.settings.roster.string();
  // The tag is not checked here: removeRosterWorld decides, and changeRoster prints its refusal.
  return changeRoster(
      board, "remove", clock, waitSeconds,
      [&](const std::string& text) { return removeRosterWorld(text, path, world); },
      "roster remove: " + world + " is off the roster " + path + "; send it to every member", out);
}

std::vector<std::string> rosterLines(const Roster& roster) {
  // 8 + 1 + 25 + 1 + 23 (the longest address) + 1 + 16 + 4 = 79 columns.
  std::vector<std::string> lines{"World    Board                     Address                 Key"};
  for (const RosterWorld& world : roster.worlds) {
    std::string line = column(world.tag, kTagWidth) + " " + column(world.board, kBoardWidth) + " " +
                       column(world.address.text(), 23) + " " + keyHex(world.key).substr(0, 16);
    // Added after the last column, so the rows of other worlds end with the key digits.
    if (world.tag == roster.hub) line += " hub";
    lines.push_back(line);
  }
  return lines;
}

int runRosterList(const LeagueBoard& board, std::ostream& out) {
  for (const std::string& line : rosterLines(board.roster)) out << line << "\n";
  return 0;
}

}  // namespace realm::league
