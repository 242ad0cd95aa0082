#include "league/init.hpp"

#include <unistd.h>

#include "league/board_settings_text.hpp"
#include "league/json_document.hpp"
#include "league/league_files.hpp"
#include "league/league_log.hpp"
#include "league/new_file_whole.hpp"
#include "league/roster_text.hpp"
#include "league/signing.hpp"
#include "platform/files/directory_owner.hpp"
#include "platform/files/file_writes.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm::league {

namespace {

// The files init writes, LEAGUE.CFG last: a game is in a league only once
// everything it names is there. Those made so far are removed again when
// a later one cannot be written, so a run that fails leaves no file.
class Writing {
 public:
  ~Writing() {
    if (done_) return;
    for (auto file = made_.rbegin(); file != made_.rend(); ++file) ::unlink(file->c_str());
  }
  void write(const std::filesystem::path& path, std::string_view text, mode_t mode) {
    writeNewFileWhole(path, text, mode);
    made_.push_back(path);
  }
  void done() { done_ = true; }

 private:
  std::vector<std::filesystem::path> made_;
  bool done_ = false;
};

void makeDirectory(const std::filesystem::path& path) {
  std::error_code error;
  makeDirectories(path, error);
  if (error) throw LeagueFileError(path.string(), 0, "", "cannot be made (" + error.message() + ")");
}

bool present(const std::filesystem::path& path) { return entryStatus(path, path.string()).exists; }

// Whether binkd's configuration is there already as init would write it:
// left by a run killed before it wrote LEAGUE.CFG, which a run again
// completes (the key and the roster such a run made are there to be used).
bool binkdConfigWritten(const InitPlan& plan, const std::string& text) {
  try {
    return readLeagueFileIfPresent(plan.binkdConfig, text.size()) == text;
  } catch (const LeagueFileError&) {
    return false;
  }
}

// The first of the files init would make that is there already.
std::optional<std::filesystem::path> existingFile(const InitPlan& plan, bool binkdWritten) {
  std::vector<std::filesystem::path> files = {plan.game / kSettingsFile};
  if (!binkdWritten) files.push_back(plan.binkdConfig);
  if (plan.newRoster) files.push_back(plan.resolved(plan.settings.roster));
  if (plan.newKey) files.push_back(plan.resolved(plan.settings.secretKey));
  for (const std::filesystem::path& file : files)
    if (present(file)) return file;
  return std::nullopt;
}

// What was written, and what the sysop does next. The password is never
// shown.
void summarise(const InitPlan& plan, const PublicKey& key, std::ostream& out) {
  const BoardSettings& s = plan.settings;
  out << "\nThe league " << s.league << ", world " << s.world << " (" << plan.boardName << ") at "
      << plan.address.text() << (plan.hub ? ", the league's hub.\n" : ".\n");
  if (plan.binkd.hub)
    out << "The hub " << plan.binkd.hub->address.text() << " at " << plan.binkd.hub->host
        << "; the session password is in binkd's configuration only.\n";
  out << "Written:\n  " << (plan.game / kSettingsFile).string() << "\n  " << plan.binkdConfig.string()
      << (plan.hub ? " (mode 600: the members' passwords go in it)\n" : " (mode 600: it holds the session password)\n");
  if (plan.newKey) out << "  " << plan.resolved(s.secretKey).string() << " (the secret key, mode 600)\n";
  if (plan.newRoster) out << "  " << plan.resolved(s.roster).string() << " (the roster, this world its hub)\n";
  out << "This world's public key, for the roster:\n  " << keyHex(key) << "\n";
  if (plan.hub)
    out << "Add each member with `realmholds-league roster add WORLD KEY --address=ADDRESS --board=NAME`\n"
           "and a node line for it in binkd's configuration; run `binkd -s "
        << plan.binkdConfig.string() << "`.\n";
  else
    out << "Send the coordinator the world's tag, board name, address and public key; poll the hub with\n"
           "`binkd -p -P "
        << plan.binkd.hub->address.text() << " " << plan.binkdConfig.string() << "`.\n";
}

// Whether the league's commands can run now: the roster there and listing
// this world; else what is missing.
void checkBoard(const InitPlan& plan, std::ostream& out) {
  try {
    loadLeagueBoard(plan.game);
    out << "`realmholds-league status` reads the league now.\n";
  } catch (const LeagueFileError& error) {
    out << "Not yet in the league: " << error.what() << "\n"
        << "(install the roster the coordinator publishes as " << plan.resolved(plan.settings.roster).string() << ")\n";
  }
}

}  // namespace

int runInit(const std::filesystem::path& gameDirectory, Answers& answers, std::ostream& out) {
  const std::filesystem::path game = std::filesystem::absolute(gameDirectory).lexically_normal();
  if (present(game / kSettingsFile)) {
    errorLine("init: " + (game / kSettingsFile).string() + " exists; init never replaces it");
    return 1;
  }
  out << "Setting up the league for the game in " << game.string() << "\n"
      << "(paths are taken from the game directory unless they begin with /)\n";
  std::optional<InitPlan> asked = askInitPlan(game, answers);
  if (!asked) {
    errorLine("init: nothing was written");
    return 1;
  }
  const InitPlan& plan = *asked;
  const std::string binkdText = binkdConfigText(plan.binkd);
  const bool binkdWritten = binkdConfigWritten(plan, binkdText);
  if (std::optional<std::filesystem::path> file = existingFile(plan, binkdWritten)) {
    errorLine("init: " + file->string() + " exists; init never replaces a file; nothing was written");
    return 1;
  }
  for (const std::filesystem::path& directory : plan.directories) makeDirectory(directory);
  makeDirectory(plan.binkdConfig.parent_path());
  makeDirectory(plan.resolved(plan.settings.roster).parent_path());
  makeDirectory(plan.resolved(plan.settings.secretKey).parent_path());
  Writing writing;
  NewKeyPair pair;
  PublicKey key{};
  if (plan.newKey) {
    makeKeyPair(pair);
    key = pair.publicKey;
    writing.write(plan.resolved(plan.settings.secretKey), pair.secretKeyText, 0600);
  } else {
    key = *plan.key;
  }
  if (plan.newRoster) {
    const NewRosterWorld hub{plan.settings.world, plan.boardName, plan.address, key};
    writing.write(plan.resolved(plan.settings.roster), newRosterText(plan.settings.league, plan.leagueName, hub), 0644);
  }
  if (!binkdWritten) writing.write(plan.binkdConfig, binkdText, 0600);
  writing.write(game / kSettingsFile, boardSettingsText(plan.settings), 0644);
  writing.done();
  summarise(plan, key, out);
  checkBoard(plan, out);
  return 0;
}

}  // namespace realm::league
