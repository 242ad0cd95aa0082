#include "league/roster_text.hpp"

#include "league/json_document.hpp"
#include "league/wire_text.hpp"

namespace realm::league {

namespace {

using OrderedJson = nlohmann::ordered_json;

std::string valueText(const OrderedJson& value);

// One member of an object as `"key": value`, the value on one line.
std::string memberText(const std::string& key, const OrderedJson& value) {
  return OrderedJson(key).dump() + ": " + valueText(value);
}

// A value on one line, its objects spaced as the roster's example is.
std::string valueText(const OrderedJson& value) {
  if (!value.is_object()) return value.dump();
  std::string inner;
  for (const auto& [name, item] : value.items()) inner += (inner.empty() ? "" : ", ") + memberText(name, item);
  return "{" + inner + "}";
}

// The roster laid out as its example shows: a member a line, and a world
// a line, so a change of one world is a change of one line.
std::string layOut(const OrderedJson& roster) {
  std::string out = "{\n";
  std::size_t left = roster.size();
  for (const auto& [key, value] : roster.items()) {
    const std::string comma = --left > 0 ? ",\n" : "\n";
    if (key != "worlds" || !value.is_array()) {
      out += "  " + memberText(key, value) + comma;
      continue;
    }
    out += "  \"worlds\": [\n";
    for (std::size_t i = 0; i < value.size(); ++i)
      out += "    " + valueText(value[i]) + (i + 1 < value.size() ? ",\n" : "\n");
    out += "  ]" + comma;
  }
  return out + "}\n";
}

OrderedJson worldJson(const NewRosterWorld& world) {
  return OrderedJson{
      {"tag", world.tag}, {"board", world.board}, {"address", world.address.text()}, {"key", keyHex(world.key)}};
}

// The text of `roster`, read back as its readers read it.
RosterEdit checkedEdit(const OrderedJson& roster, const std::string& name) {
  std::string text = layOut(roster);
  parseRoster(text, name);
  return {std::move(text), ""};
}

RosterEdit refused(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

std::optional<std::string> whyNotBoardName(std::string_view board) {
  const std::string held = fromWireText(board, kBoardWidth + 1);
  if (held.empty()) return "a board's name is 1 to " + std::to_string(kBoardWidth) + " characters";
  if (held.size() > kBoardWidth) return "a board's name is at most " + std::to_string(kBoardWidth) + " characters";
  // A character the roster's reader drops or reads as "?" does not come
  // back as it was given.
  if (toWireText(held) != board)
    return "a board's name is of the characters of code page 437, without control characters";
  return std::nullopt;
}

std::string newRosterText(const std::string& league, const std::string& name, const NewRosterWorld& hub) {
  OrderedJson roster{{"league", league}, {"name", name}, {"hub", hub.tag}, {"worlds", OrderedJson::array()}};
  roster["worlds"].push_back(worldJson(hub));
  return *checkedEdit(roster, "the new roster").text;
}

RosterEdit addRosterWorld(std::string_view text, const std::string& name, const NewRosterWorld& world) {
  const Roster roster = parseRoster(text, name);
  if (!isLeagueTag(world.tag)) return refused(world.tag + ": not a tag of 1 to 8 capital letters and digits");
  if (roster.world(world.tag)) return refused("the roster already lists the world " + world.tag);
  if (std::optional<std::string> why = whyNotBoardName(world.board)) return refused(world.board + ": " + *why);
  for (const RosterWorld& listed : roster.worlds) {
    if (listed.address == world.address)
      return refused("the address " + world.address.text() + " is already " + listed.tag + "'s");
    if (listed.key == world.key) return refused("the key is already " + listed.tag + "'s");
  }
  if (roster.worlds.size() >= kMaxWorlds)
    return refused("the roster holds " + std::to_string(kMaxWorlds) + " worlds, the most a league has");
  OrderedJson edited = OrderedJson::parse(text);
  edited["worlds"].push_back(worldJson(world));
  return checkedEdit(edited, name);
}

RosterEdit removeRosterWorld(std::string_view text, const std::string& name, const std::string& tag) {
  const Roster roster = parseRoster(text, name);
  if (!roster.world(tag)) return refused("the roster lists no world " + tag);
  if (tag == roster.hub) return refused(tag + " is the hub's world; a league's roster always lists its hub");
  OrderedJson edited = OrderedJson::parse(text);
  OrderedJson& worlds = edited["worlds"];
  for (std::size_t i = 0; i < worlds.size(); ++i)
    if (worlds[i].value("tag", "") == tag) {
      worlds.erase(i);
      break;
    }
  return checkedEdit(edited, name);
}

}  // namespace realm::league
