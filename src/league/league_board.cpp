/*
 * Turns a game directory's settings file into a league board. The text is read under a size limit
 * and parsed into settings, then the roster those settings name is loaded and compared with them.
 * A missing settings file gives nothing, while a fault found in the settings ends in a
 * LeagueFileError, so no half-filled board is returned.
 */
#include "league/league_board.hpp"

#include "league/json_document.hpp"
#include "league/league_files.hpp"

namespace realm::league {

namespace {

// An empty text is refused because joining it to the base would name the game directory itself.
// With base /games/one, "roster.json" becomes /games/one/roster.json.
std::filesystem::path pathMember(const JsonDocument& doc, const char* key, const std::filesystem::path& base) {
  std::string text = textMember(doc, "", key);
  if (text.empty()) doc.fail(std::string("/") + key, "empty");
  std::filesystem::path path(text);
  return path.is_absolute() ? path : base / path;
}

}  // namespace

BoardSettings parseBoardSettings(std::string_view text, const std::string& name,
                                 const std::filesystem::path& gameDirectory) {
  const JsonDocument doc = parseJsonDocument(text, name, JsonLimits{.maxBytes = 16 * 1024, .maxDepth = 2, .maxValues = 100});
  if (!doc.value.is_object()) doc.fail("", "not an object");
  BoardSettings settings;
  settings.league = textMember(doc, "", "league");
  if (!isLeagueTag(settings.league)) doc.fail("/league", "not a tag of 1 to 8 capital letters and digits");
  settings.world = textMember(doc, "", "world");
  if (!isLeagueTag(settings.world)) doc.fail("/world", "not a tag of 1 to 8 capital letters and digits");
  settings.roster = pathMember(doc, "roster", gameDirectory);
  settings.secretKey = pathMember(doc, "secretKey", gameDirectory);
  settings.inbound = pathMember(doc, "inbound", gameDirectory);
  settings.outbound = pathMember(doc, "outbound", gameDirectory);
  settings.spool = pathMember(doc, "spool", gameDirectory);
  // The upper bound fits an int, so the cast loses nothing.
  if (doc.value.contains("silentDays")) settings.silentDays = static_cast<int>(integerMember(doc, "", "silentDays", 1, 3650));
  if (doc.value.contains("lettersPerRun")) settings.lettersPerRun = integerMember(doc, "", "lettersPerRun", 0, 100000);
  if (doc.value.contains("lettersPerDay")) settings.lettersPerDay = integerMember(doc, "", "lettersPerDay", 0, 100000);
  // A misspelt optional member such as "silentDay" would otherwise go unnoticed and leave its
  // default in force. A new setting must be added to kKnown as well as read above, or files that
  // use it are refused.
  for (const auto& [key, value] : doc.value.items()) {
    static constexpr const char* kKnown[] = {"league",        "inbound",       "lettersPerDay", "lettersPerRun", "outbound",
                                             "roster",        "secretKey",     "silentDays",    "spool",         "world"};
    bool known = false;
    for (const char* name : kKnown) known = known || key == name;
    if (!known) doc.fail("/" + key, "no such setting");
  }
  return settings;
}

std::optional<LeagueBoard> loadLeagueBoard(const std::filesystem::path& gameDirectory) {
  const std::filesystem::path path = gameDirectory / kSettingsFile;
  std::optional<std::string> text = readLeagueFileIfPresent(path, 16 * 1024);
  if (!text) return std::nullopt;
  LeagueBoard board;
  board.settings = parseBoardSettings(*text, path.string(), gameDirectory);
  board.roster = loadRoster(board.settings.roster);
  if (board.roster.league != board.settings.league)
    throw LeagueFileError(path.string(), 0, "league",
                          "the roster " + board.settings.roster.string() + " is of the league " + board.roster.league);
  // ownWorld() dereferences the result of this same lookup, so a board must not leave here with a
  // world its roster lacks.
  if (!board.roster.world(board.settings.world))
    throw LeagueFileError(path.string(), 0, "world",
                          "the roster " + board.settings.roster.string() + " lists no world " + board.settings.world);
  return board;
}

}  // namespace realm::league
