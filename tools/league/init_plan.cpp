/*
 * Asks init's questions in a fixed order and gathers the answers into one InitPlan, or gives
 * nothing as soon as a question goes unanswered. Each step stores its accepted answers in the
 * shared plan, and the checks of later steps read them there: the hub's address is held against
 * the board's own, the roster against the identity and hub link, and the key against the roster.
 * Files and directories already there are only looked at here; newRoster and newKey record which
 * of those two are still to be made.
 */
#include "league/init_plan.hpp"

#include <sys/stat.h>

#include "league/json_document.hpp"
#include "league/league_files.hpp"
#include "league/signing.hpp"

namespace realm::league {

namespace {

// The questions' names in an answers file, in the order they are asked.
const char* const kNames[] = {"league",   "world",       "hub",         "board",       "sysop",
                              "location", "address",     "hub-address", "hub-host",    "password",
                              "outbound", "inbound",     "unsecure",    "temp",        "spool",
                              "roster",   "league-name", "secret-key",  "binkd-config"};

// What a name holds, without following a symlink.
enum class Found { kNothing, kDirectory, kFile, kOther };

// As lstat does not follow links, a symlink is kOther, even one that points nowhere or at a
// regular file, and whyNotFile then refuses it. A failing lstat gives kNothing.
Found found(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return Found::kNothing;
  return S_ISDIR(info.st_mode) ? Found::kDirectory : S_ISREG(info.st_mode) ? Found::kFile : Found::kOther;
}

// Holds the plan while it is being filled. The caller's Answers is only borrowed, and ask() moves
// the plan out, so an object serves for one run.
class Asking {
 public:
  Asking(const std::filesystem::path& game, Answers& answers) : answers_(answers) { plan_.game = game; }

  std::optional<InitPlan> ask() {
    // The order matters and && keeps it: askHubLink needs hub and address, askRoster needs those
    // and the hub link, and askKey needs the roster's path and newRoster. The first step that
    // fails ends the questions.
    if (!askIdentity() || !askHubLink() || !askDirectories() || !askRoster() || !askKey() || !askBinkdConfig())
      return std::nullopt;
    return std::move(plan_);
  }

 private:
  std::optional<std::string> take(Question question, const AnswerCheck& check) {
    return answers_.answer(question, check);
  }

  bool askIdentity() {
    std::optional<std::string> league = take({"league", "The league's tag", "", false}, whyNotTag);
    if (!league) return false;
    std::optional<std::string> world = take({"world", "This world's tag on the roster", "", false}, whyNotTag);
    if (!world) return false;
    std::optional<std::string> hub =
        take({"hub", "Is this board the league's hub (yes or no)", "no", false}, whyNotYesNo);
    if (!hub) return false;
    // The default is the world's tag just answered, so a board tagged ATLAS is named ATLAS unless
    // the sysop says otherwise.
    std::optional<std::string> board = take({"board", "This board's name", *world, false}, whyNotBoard);
    if (!board) return false;
    std::optional<std::string> sysop = take({"sysop", "The sysop's name, for binkd", "Sysop", false}, whyNotQuotedText);
    if (!sysop) return false;
    std::optional<std::string> location =
        take({"location", "The board's location, for binkd", "Unknown", false}, whyNotQuotedText);
    if (!location) return false;
    std::optional<std::string> address = take({"address", "This board's FTN address", "", false}, whyNotAddress);
    if (!address) return false;
    // The plan is filled only once all seven answers are in.
    plan_.binkd.sysop = *sysop;
    plan_.binkd.location = *location;
    plan_.settings.league = *league;
    plan_.settings.world = *world;
    plan_.hub = isYes(*hub);
    plan_.boardName = *board;
    // whyNotAddress passed this same text, so the parse gives a value.
    plan_.address = *parseFtnAddress(*address);
    plan_.binkd.address = plan_.address;
    plan_.binkd.boardName = *board;
    return true;
  }

  // A member's link: the hub's address, host and the session password.
  bool askHubLink() {
    // A hub calls no other hub, so binkd.hub stays unset; whyNotRoster tests for that before it
    // compares addresses.
    if (plan_.hub) return true;
    const FtnAddress own = plan_.address;
    std::optional<std::string> address =
        take({"hub-address", "The hub's FTN address", "", false}, [own](const std::string& a) {
          if (Refusal why = whyNotAddress(a)) return why;
          // The parsed addresses are compared, not their spelling. The dereference relies on the
          // line above having refused what does not parse.
          if (*parseFtnAddress(a) == own) return Refusal("that is this board's own address");
          return Refusal();
        });
    if (!address) return false;
    std::optional<std::string> host = take({"hub-host", "The hub's host (host or host:port)", "", false}, whyNotHost);
    if (!host) return false;
    std::optional<std::string> password =
        take({"password", "The session password for the hub", "", true}, whyNotPassword);
    if (!password) return false;
    plan_.binkd.hub = HubLink{*parseFtnAddress(*address), *host, *password};
    return true;
  }

  // A directory answer: a path, not a file, and none of the others.
  std::optional<std::filesystem::path> askDirectory(const char* name, const char* prompt, const char* byDefault,
                                                    bool forBinkd = true) {
    std::optional<std::string> answer = take({name, prompt, byDefault, false}, [this, forBinkd](const std::string& a) {
      // The spool is the one directory asked with forBinkd false: it is not put in binkd's
      // settings, so only the answer itself must be a plain path, and the game directory's may
      // hold a space.
      if (Refusal why = forBinkd ? whyNotBinkdPath(a) : whyNotPath(a)) return why;
      const std::filesystem::path path = plan_.resolved(a);
      // A directory may be the sysop's symlink to one.
      std::error_code error;
      // A directory that is not there passes. Both tests follow symlinks, unlike found(), and with
      // the error code they report a failure there instead of throwing.
      if (std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error))
        return Refusal(path.string() + " is there and is no directory");
      // Compares whole paths with those accepted so far: after mail/outbound is taken for the
      // outbound, the same answer for the inbound is refused.
      for (const std::filesystem::path& other : plan_.directories)
        if (other == path) return Refusal(path.string() + " is already one of the other directories");
      return Refusal();
    });
    if (!answer) return std::nullopt;
    // Added only after the answer is accepted, so a refused try does not block a later one. The
    // list keeps the whole path, while the caller gets the answer as it was given.
    plan_.directories.push_back(plan_.resolved(*answer));
    return std::filesystem::path(*answer);
  }

  bool askDirectories() {
    std::optional<std::filesystem::path> outbound = askDirectory("outbound", "binkd's outbound", "mail/outbound");
    if (!outbound) return false;
    std::optional<std::filesystem::path> inbound = askDirectory("inbound", "binkd's secure inbound", "mail/inbound");
    if (!inbound) return false;
    std::optional<std::filesystem::path> unsecure =
        askDirectory("unsecure", "binkd's inbound for unknown callers", "mail/unsecure");
    if (!unsecure) return false;
    std::optional<std::filesystem::path> temp = askDirectory("temp", "binkd's directory of partial files", "mail/temp");
    if (!temp) return false;
    std::optional<std::filesystem::path> spool = askDirectory("spool", "The league's spool", "mail/league", false);
    if (!spool) return false;
    // The settings keep the paths as answered, while binkd's side below gets them resolved against
    // the game directory.
    plan_.settings.outbound = *outbound;
    plan_.settings.inbound = *inbound;
    plan_.settings.spool = *spool;
    plan_.binkd.outbound = plan_.resolved(*outbound);
    plan_.binkd.inbound = plan_.resolved(*inbound);
    plan_.binkd.unsecure = plan_.resolved(*unsecure);
    plan_.binkd.temp = plan_.resolved(*temp);
    return true;
  }

  // Why a path for binkd's configuration cannot be taken: the answer, and
  // the whole path it names (a game directory's may hold a space).
  Refusal whyNotBinkdPath(const std::string& answer) const {
    if (Refusal why = whyNotPath(answer)) return why;
    const std::string path = plan_.resolved(answer).string();
    // For a game in "/srv/my game", the answer mail/temp passes by itself, but the whole path
    // holds a space and is refused; a path from / gets round the game directory.
    if (Refusal why = whyNotPath(path)) return path + ": " + *why + "; answer a path from /";
    return std::nullopt;
  }

  // Why a file answer cannot be taken: a path, and not a directory or
  // anything but a regular file.
  Refusal whyNotFile(const std::string& answer) const {
    if (Refusal why = whyNotPath(answer)) return why;
    const std::filesystem::path path = plan_.resolved(answer);
    // An answer such as "mail/" ends in a slash and so has no file name.
    if (path.filename().empty()) return "a file's path, not a directory's";
    const Found there = found(path);
    if (there == Found::kDirectory || there == Found::kOther) return path.string() + " is there and is no file";
    return std::nullopt;
  }

  // A roster that is there must be of the league, name the hub as the
  // answers do, and have the hub and this world at their addresses.
  Refusal whyNotRoster(const std::string& a) const {
    const std::string& league = plan_.settings.league;
    const std::string& world = plan_.settings.world;
    const bool hub = plan_.hub;
    if (Refusal why = whyNotFile(a)) return why;
    const std::filesystem::path path = plan_.resolved(a);
    // A roster that is not there cannot contradict the answers, so it passes for a member as well
    // as for the hub.
    if (found(path) == Found::kNothing) return Refusal();
    // A roster that cannot be loaded becomes a reason like the others, so a sysop at the terminal
    // can name another file instead of the run ending in an exception.
    try {
      const Roster roster = loadRoster(path);
      if (roster.league != league)
        return Refusal(path.string() + " is the roster of the league " + roster.league);
      if (hub && roster.hub != world)
        return Refusal(path.string() + " names " + roster.hub + " the hub, not " + world);
      if (!hub && roster.hub == world) return Refusal(path.string() + " names " + world + " the hub");
      // send writes to the roster's hub, and binkd must call that node.
      if (plan_.binkd.hub && roster.hubWorld().address != plan_.binkd.hub->address)
        return Refusal(path.string() + " has the hub " + roster.hub + " at " + roster.hubWorld().address.text() +
                       ", not at " + plan_.binkd.hub->address.text());
      // A world the roster does not list passes. One that is listed must match: with ATLAS at
      // 21:1/101 there and 21:1/100 answered, the roster is refused.
      if (const RosterWorld* own = roster.world(world); own && own->address != plan_.address)
        return Refusal(path.string() + " has " + world + " at " + own->address.text() + ", not at " +
                       plan_.address.text());
    } catch (const LeagueFileError& error) {
      return Refusal(error.what());
    }
    return Refusal();
  }

  // A roster that is there is read as the league's readers read it; at
  // the hub, one that is not there is written with this world alone.
  bool askRoster() {
    const std::string& league = plan_.settings.league;
    const bool hub = plan_.hub;
    std::optional<std::string> answer = take({"roster", "The roster file", "roster.json", false},
                                             [this](const std::string& a) { return whyNotRoster(a); });
    if (!answer) return false;
    plan_.settings.roster = *answer;
    // Set at the hub alone; a member without a roster goes on with newRoster false and is not
    // asked for the league's name. The key checks below read this flag, so it must be set before
    // askKey runs.
    plan_.newRoster = hub && found(plan_.resolved(*answer)) == Found::kNothing;
    if (plan_.newRoster) {
      // The default always fits the limit of 40: with a tag of the full 8 characters, "The " and "
      // League" bring it to 19.
      std::optional<std::string> name =
          take({"league-name", "The league's name", "The " + league + " League", false}, whyNotLeagueName);
      if (!name) return false;
      plan_.leagueName = *name;
    }
    return true;
  }

  // A key file that is there is used as send uses it; one that is not is
  // made. The roster, when it lists this world, must list its key.
  bool askKey() {
    std::optional<std::string> answer =
        take({"secret-key", "This world's secret key file (made when not there)", "league.key", false},
             [&](const std::string& a) {
               if (Refusal why = whyNotFile(a)) return why;
               const std::filesystem::path path = plan_.resolved(a);
               // With no file there, a key would be made, so the question becomes whether the
               // roster leaves room for a new one.
               if (found(path) == Found::kNothing) return whyNotNewKey();
               try {
                 const PublicKey key = publicKeyOf(loadSecretKey(path));
                 if (const Refusal why = whyNotRosterKey(key)) return why;
               } catch (const KeyError& error) {
                 return Refusal(error.what());
               }
               return Refusal();
             });
    if (!answer) return false;
    plan_.settings.secretKey = *answer;
    const std::filesystem::path path = plan_.resolved(*answer);
    plan_.newKey = found(path) == Found::kNothing;
    // Loaded again because the check gives back only a reason, not the key. For a new key,
    // plan_.key is left alone, as there is no key yet.
    if (!plan_.newKey) plan_.key = publicKeyOf(loadSecretKey(path));
    return true;
  }

  // A new key is no key the roster lists.
  Refusal whyNotNewKey() const {
    // Without a roster on disk, no listed key can stand against a new one.
    if (plan_.newRoster || found(plan_.resolved(plan_.settings.roster)) == Found::kNothing) return std::nullopt;
    // Any entry for this world is enough to refuse, since a freshly made key would not be the one
    // listed.
    if (!loadRoster(plan_.resolved(plan_.settings.roster)).world(plan_.settings.world)) return std::nullopt;
    return "the roster lists " + plan_.settings.world + "'s key already: give the file of its secret key";
  }

  Refusal whyNotRosterKey(const PublicKey& key) const {
    const std::filesystem::path roster = plan_.resolved(plan_.settings.roster);
    if (plan_.newRoster || found(roster) == Found::kNothing) return std::nullopt;
    // Kept in a local so that the entry found in it lives until the keys are compared.
    const Roster listed = loadRoster(roster);
    const RosterWorld* world = listed.world(plan_.settings.world);
    // A world not yet listed may use any key that loads; only a differing entry refuses it.
    if (world && world->key != key)
      return "the roster " + roster.string() + " lists another key for " + plan_.settings.world;
    return std::nullopt;
  }

  bool askBinkdConfig() {
    std::optional<std::string> answer =
        take({"binkd-config", "binkd's configuration file (new)", "mail/binkd.conf", false}, [&](const std::string& a) {
          // binkd's rule for the whole path comes first, then the test of what is there. A regular
          // file already in place is not refused by these checks.
          if (Refusal why = whyNotBinkdPath(a)) return why;
          return whyNotFile(a);
        });
    if (!answer) return false;
    plan_.binkdConfig = plan_.resolved(*answer);
    // The log goes beside the configuration: mail/binkd.conf gives mail/binkd.log. Its directory
    // has passed whyNotBinkdPath as part of that path, so it needs no question of its own.
    plan_.binkd.log = plan_.binkdConfig.parent_path() / "binkd.log";
    return true;
  }

  Answers& answers_;
  InitPlan plan_;
};

}  // namespace

// These are the names FileAnswers::read is meant to accept. A question added to Asking must be
// added to kNames too, or an answers file that names it is turned away as having no such answer.
std::vector<std::string> initAnswerNames() { return {std::begin(kNames), std::end(kNames)}; }

// Each call starts from an empty plan. Nothing comes back when a question got no answer, and the
// Answers has then already said why.
std::optional<InitPlan> askInitPlan(const std::filesystem::path& game, Answers& answers) {
  return Asking(game, answers).ask();
}

}  // namespace realm::league
