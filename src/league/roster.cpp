/*
 * Turns the roster's JSON text into a Roster, looks worlds up in it, and converts public keys
 * between hex and bytes. loadRoster reads the file and hands its text to parseRoster, which takes
 * the league's own fields first, then the worlds in list order, and stops at the first fault
 * through doc.fail. Tags, addresses and keys must each be unique across the worlds. The hub is
 * checked last, once the list is complete, and that check is what lets hubWorld() dereference its
 * lookup.
 */
#include "league/roster.hpp"

#include <set>

#include "league/json_document.hpp"
#include "league/league_files.hpp"
#include "league/wire_text.hpp"

namespace realm::league {

// The pointer refers into `worlds`, so it holds only while that vector is not changed; null for an
// unknown tag.
const RosterWorld* Roster::world(std::string_view tag) const {
  for (const RosterWorld& entry : worlds)
    if (entry.tag == tag) return &entry;
  return nullptr;
}

// An underscore is refused too, which keeps the parts of a packet's file name
// LEAGUE_WORLD_SEQUENCE.rlp apart.
bool isLeagueTag(std::string_view tag) {
  if (tag.empty() || tag.size() > kTagWidth) return false;
  for (char c : tag)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

std::optional<PublicKey> parseKeyHex(std::string_view hex) {
  if (hex.size() != 64) return std::nullopt;
  PublicKey key{};
  for (std::size_t i = 0; i < 64; ++i) {
    const char c = hex[i];
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return std::nullopt;
    // The high digit comes first: for "a7" the byte goes from 0 to 10, then to 10 * 16 + 7 = 167.
    // This relies on the key starting at zero.
    key[i / 2] = static_cast<std::uint8_t>(key[i / 2] * 16 + digit);
  }
  return key;
}

std::string keyHex(const PublicKey& key) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t byte : key) {
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  return out;
}

namespace {

std::string tagMember(const JsonDocument& doc, const std::string& pointer, const char* key) {
  std::string tag = textMember(doc, pointer, key);
  if (!isLeagueTag(tag)) doc.fail(pointer + "/" + key, "not a tag of 1 to 8 capital letters and digits");
  return tag;
}

}  // namespace

Roster parseRoster(std::string_view text, const std::string& name) {
  const JsonDocument doc = parseJsonDocument(text, name, JsonLimits{.maxBytes = 256 * 1024, .maxDepth = 4, .maxValues = 5000});
  if (!doc.value.is_object()) doc.fail("", "not an object");
  Roster roster;
  roster.league = tagMember(doc, "", "league");
  roster.name = fromWireText(textMember(doc, "", "name"), 40);
  roster.hub = tagMember(doc, "", "hub");
  const Json& worlds = member(doc, "", "worlds");
  if (!worlds.is_array() || worlds.empty()) doc.fail("/worlds", "not a list of worlds");
  if (worlds.size() > kMaxWorlds) doc.fail("/worlds", "more than " + std::to_string(kMaxWorlds) + " worlds");
  std::set<std::string> tags;
  std::set<std::string> addresses;
  for (std::size_t i = 0; i < worlds.size(); ++i) {
    const std::string at = "/worlds/" + std::to_string(i);
    RosterWorld entry;
    entry.tag = tagMember(doc, at, "tag");
    if (!tags.insert(entry.tag).second) doc.fail(at + "/tag", "the tag " + entry.tag + " is listed twice");
    entry.board = fromWireText(textMember(doc, at, "board"), kBoardWidth);
    // Tested after the conversion, so a name of nothing but control characters counts as empty.
    if (entry.board.empty()) doc.fail(at + "/board", "empty");
    std::optional<FtnAddress> address = parseFtnAddress(textMember(doc, at, "address"));
    if (!address) doc.fail(at + "/address", "not an FTN address such as 21:1/100");
    entry.address = *address;
    if (!addresses.insert(address->text()).second) doc.fail(at + "/address", "the address is listed twice");
    // Keys are compared as bytes below, so one key written in capital and in small hex digits is
    // still caught as a duplicate.
    std::optional<PublicKey> key = parseKeyHex(textMember(doc, at, "key"));
    if (!key) doc.fail(at + "/key", "not a public key of 64 hex digits");
    // A key listed twice would let either world sign as the other.
    for (const RosterWorld& earlier : roster.worlds)
      if (earlier.key == *key) doc.fail(at + "/key", "the key of " + earlier.tag + " is listed twice");
    entry.key = *key;
    roster.worlds.push_back(std::move(entry));
  }
  if (!roster.world(roster.hub)) doc.fail("/hub", "no world of the roster has the tag " + roster.hub);
  return roster;
}

Roster loadRoster(const std::filesystem::path& path) { return parseRoster(readLeagueFile(path, 256 * 1024), path.string()); }

}  // namespace realm::league
