/*
 * Converts the league state and the outbox between their JSON texts and their values in memory.
 * Parsing bounds the document first, then checks every member, so a damaged file is refused whole.
 * The writers keep to limits no wider than the readers', and a pair of helpers turns an absent
 * file into empty values. Nothing here touches the disk; callers pass texts in and take texts out.
 */
#include "league/league_state.hpp"

#include "league/roster.hpp"
#include "world/game_commit.hpp"

namespace realm::league {

namespace {

// Each world's entry is an object of at most four members.
constexpr JsonLimits kStateLimits{.maxBytes = kMaxStateBytes, .maxDepth = 4, .maxValues = 5 * kMaxStateWorlds + 2};
// Twice 100,000 is 200,000 values, so a list longer than outboxTextWithinLimits lets through can
// still be read.
constexpr JsonLimits kOutboxLimits{.maxBytes = kMaxOutboxReadBytes, .maxDepth = 3, .maxValues = 2 * kMaxOutboxPackets};

}  // namespace

LeagueState parseLeagueState(std::string_view text, const std::string& name) {
  const JsonDocument doc = parseJsonDocument(text, name, kStateLimits);
  if (!doc.value.is_object()) doc.fail("", "not an object");
  const Json& worlds = member(doc, "", "worlds");
  if (!worlds.is_object()) doc.fail("/worlds", "not an object");
  if (worlds.size() > kMaxStateWorlds) doc.fail("/worlds", "more than " + std::to_string(kMaxStateWorlds) + " worlds");
  LeagueState state;
  for (const auto& [tag, value] : worlds.items()) {
    const std::string at = "/worlds/" + tag;
    if (!isLeagueTag(tag)) doc.fail(at, "not a world's tag");
    WorldEntry entry;
    entry.sequence = integerMember(doc, at, "sequence", 0, 1'000'000'000'000LL);
    entry.reportText = textMember(doc, at, "report");
    // An empty text stands for no report and leaves the optional unset. A fault inside the body is
    // named by file and field, as in "LEAGUE.DAT worlds.TWO.report".
    if (!entry.reportText.empty()) entry.report = parseBody(entry.reportText, name + " " + fieldName(at + "/report"));
    // The day and its count go together: once letterDay is there, lettersThatDay must be too.
    // Without them both stay 0.
    if (value.contains("letterDay")) {
      const std::optional<long long> day = dayNumber(textMember(doc, at, "letterDay"));
      if (!day) doc.fail(at + "/letterDay", "not a date such as 2026-12-26");
      entry.letterDay = *day;
      entry.lettersThatDay = integerMember(doc, at, "lettersThatDay", 0, 1'000'000'000LL);
    }
    state.worlds[tag] = std::move(entry);
  }
  return state;
}

std::string leagueStateText(const LeagueState& state) {
  if (state.worlds.size() > kMaxStateWorlds)
    throw LeagueFileError(kLeagueStateFile, 0, "worlds", "more than " + std::to_string(kMaxStateWorlds) + " worlds");
  Json worlds = Json::object();
  for (const auto& [tag, entry] : state.worlds) {
    Json& out = worlds[tag] = Json{{"sequence", entry.sequence}, {"report", entry.reportText}};
    // Written only once a letter came, so a file without letters is as before.
    if (entry.lettersThatDay > 0) {
      // The day is written as a date and turned back into a day number by parseLeagueState.
      out["letterDay"] = dayText(entry.letterDay);
      out["lettersThatDay"] = entry.lettersThatDay;
    }
  }
  std::string text = Json{{"worlds", worlds}}.dump(1) + "\n";
  // Measured on the finished text, since escapes and indentation count towards what the reader
  // will accept.
  if (text.size() > kMaxStateBytes)
    throw LeagueFileError(kLeagueStateFile, 0, "", "more than " + std::to_string(kMaxStateBytes) + " bytes");
  return text;
}

Outbox parseOutbox(std::string_view text, const std::string& name) {
  const JsonDocument doc = parseJsonDocument(text, name, kOutboxLimits);
  if (!doc.value.is_object()) doc.fail("", "not an object");
  Outbox outbox;
  // The next number starts at 1, as 0 in a world's entry means that no packet was applied.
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

// The count is tested first, so an overlong list is never turned into text. Exactly 100,000
// packets still pass.
std::optional<std::string> outboxTextWithinLimits(const Outbox& outbox) {
  if (outbox.pending.size() > kMaxOutboxPackets) return std::nullopt;
  std::string text = outboxText(outbox);
  if (text.size() > kMaxOutboxBytes) return std::nullopt;
  return text;
}

LeagueState leagueStateOf(const std::optional<std::string>& text, const std::string& name) {
  return text ? parseLeagueState(*text, name) : LeagueState{};
}

// Only an absent text gives the fresh outbox, whose next number is 1; an empty one still goes to
// the parser.
Outbox outboxOf(const std::optional<std::string>& text, const std::string& name) {
  return text ? parseOutbox(*text, name) : Outbox{};
}

}  // namespace realm::league
