/*
 * Converts the league state and the outbox between their structs and JSON text. Parsing goes
 * through the bounded reader and throws LeagueFileError on a fault, and writing gives the form
 * that parsing takes back. A report is held twice, as its body text and as the body read from it,
 * and the text is what gets written.
 */
#include "league/league_state.hpp"

#include "league/roster.hpp"

namespace realm::league {

namespace {

// A world takes 3 values (its object, sequence and report) and the root and "worlds" 2 more, so n
// worlds need 3n + 2, within 4n + 10.
constexpr JsonLimits kStateLimits{.maxBytes = kMaxStateBytes, .maxDepth = 4, .maxValues = 4 * kMaxWorlds + 10};
constexpr JsonLimits kOutboxLimits{.maxBytes = kMaxOutboxBytes, .maxDepth = 3, .maxValues = 200000};

}  // namespace

LeagueState parseLeagueState(std::string_view text, const std::string& name) {
  const JsonDocument doc = parseJsonDocument(text, name, kStateLimits);
  if (!doc.value.is_object()) doc.fail("", "not an object");
  const Json& worlds = member(doc, "", "worlds");
  if (!worlds.is_object()) doc.fail("/worlds", "not an object");
  LeagueState state;
  for (const auto& [tag, value] : worlds.items()) {
    const std::string at = "/worlds/" + tag;
    if (!isLeagueTag(tag)) doc.fail(at, "not a world's tag");
    WorldEntry entry;
    entry.sequence = integerMember(doc, at, "sequence", 0, 1'000'000'000'000LL);
    entry.reportText = textMember(doc, at, "report");
    // An empty text means no report yet. The name passed on places a fault inside the state, as in
    // "LEAGUE.DAT worlds.TWO.report".
    if (!entry.reportText.empty()) entry.report = parseBody(entry.reportText, name + " " + fieldName(at + "/report"));
    state.worlds[tag] = std::move(entry);
  }
  return state;
}

std::string leagueStateText(const LeagueState& state) {
  Json worlds = Json::object();
  // The text alone is saved: a change made to entry.report without reportText would be lost.
  for (const auto& [tag, entry] : state.worlds)
    worlds[tag] = Json{{"sequence", entry.sequence}, {"report", entry.reportText}};
  return Json{{"worlds", worlds}}.dump(1) + "\n";
}

Outbox parseOutbox(std::string_view text, const std::string& name) {
  const JsonDocument doc = parseJsonDocument(text, name, kOutboxLimits);
  if (!doc.value.is_object()) doc.fail("", "not an object");
  Outbox outbox;
  outbox.next = integerMember(doc, "", "next", 1, 1'000'000'000'000LL);
  const Json& pending = member(doc, "", "pending");
  if (!pending.is_array()) doc.fail("/pending", "not a list");
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (!pending[i].is_string()) doc.fail("/pending/" + std::to_string(i), "not a text in quotes");
    outbox.pending.push_back(pending[i].get<std::string>());
  }
  return outbox;
}

std::string outboxText(const Outbox& outbox) {
  return Json{{"next", outbox.next}, {"pending", outbox.pending}}.dump(1) + "\n";
}

LeagueState leagueStateOf(const std::optional<std::string>& text, const std::string& name) {
  // An absent text gives the empty state; an empty string is parsed and refused as no JSON.
  return text ? parseLeagueState(*text, name) : LeagueState{};
}

Outbox outboxOf(const std::optional<std::string>& text, const std::string& name) {
  return text ? parseOutbox(*text, name) : Outbox{};
}

}  // namespace realm::league
