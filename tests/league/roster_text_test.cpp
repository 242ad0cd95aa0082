// The hub's changes to its roster: each refused with its reason when the
// roster's reader would refuse the result or the world is there already,
// and otherwise read back by that reader with everything else as it was.

#include <gtest/gtest.h>

#include "league/json_document.hpp"
#include "league/roster.hpp"
#include "league/roster_text.hpp"

namespace realm::league {
namespace {

PublicKey key(std::uint8_t fill) {
  PublicKey k{};
  k.fill(fill);
  return k;
}

// The coordinator's own roster: a member of its own ("note") and one in a
// world ("joined"), laid out its own way.
const std::string kRoster =
    "{\"league\":\"ATLAS\",\"name\":\"The Atlas League\",\"note\":\"kept by Ann\",\"hub\":\"ONE\",\"worlds\":[\n"
    "{\"tag\":\"ONE\",\"board\":\"Hub Hollow BBS\",\"address\":\"21:1/1\",\"key\":\"" + keyHex(key(1)) + "\"},\n"
    "{\"tag\":\"TWO\",\"board\":\"Caf\xc3\xa9 Sight\",\"address\":\"21:1/2\",\"key\":\"" + keyHex(key(2)) +
    "\",\"joined\":\"2026-12\"}]}\n";

struct AddCase {
  NewRosterWorld world;
  std::string refusal;  // empty: added
};

TEST(RosterText, AWorldIsAddedUnlessTheRosterHasItsTagAddressOrKey) {
  const AddCase cases[] = {
      // a new world
      {{"THREE", "Third Rail", {21, 1, 3, 0}, key(3)}, ""},
      // a tag, an address or a key listed already
      {{"TWO", "Third Rail", {21, 1, 3, 0}, key(3)}, "the roster already lists the world TWO"},
      {{"THREE", "Third Rail", {21, 1, 2, 0}, key(3)}, "the address 21:1/2 is already TWO's"},
      {{"THREE", "Third Rail", {21, 1, 3, 0}, key(1)}, "the key is already ONE's"},
      // a tag or a board's name the reader would not take back as given
      {{"three", "Third Rail", {21, 1, 3, 0}, key(3)}, "three: not a tag of 1 to 8 capital letters and digits"},
      {{"THREE", std::string(26, 'x'), {21, 1, 3, 0}, key(3)}, "at most 25 characters"},
      {{"THREE", "Third\tRail", {21, 1, 3, 0}, key(3)}, "without control characters"},
      {{"THREE", "Third \xe2\x82\xac", {21, 1, 3, 0}, key(3)}, "of the characters of code page 437"},
      {{"THREE", "", {21, 1, 3, 0}, key(3)}, "a board's name is 1 to 25 characters"},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.world.tag + " " + c.world.board);
    const RosterEdit edit = addRosterWorld(kRoster, "roster.json", c.world);
    if (!c.refusal.empty()) {
      EXPECT_FALSE(edit.text);
      EXPECT_NE(edit.refusal.find(c.refusal), std::string::npos) << edit.refusal;
      continue;
    }
    ASSERT_TRUE(edit.text) << edit.refusal;
    const Roster roster = parseRoster(*edit.text, "roster.json");
    ASSERT_EQ(roster.worlds.size(), 3u);
    EXPECT_EQ(roster.worlds[2].tag, "THREE");
    EXPECT_EQ(roster.worlds[2].board, "Third Rail");
    EXPECT_EQ(roster.worlds[2].address.text(), "21:1/3");
    EXPECT_EQ(roster.worlds[2].key, key(3));
    // Everything else stays, a world a line.
    EXPECT_NE(edit.text->find("\"note\": \"kept by Ann\""), std::string::npos) << *edit.text;
    EXPECT_NE(edit.text->find("\"board\": \"Caf\xc3\xa9 Sight\", \"address\": \"21:1/2\", \"key\": \"" +
                              keyHex(key(2)) + "\", \"joined\": \"2026-12\"},\n"),
              std::string::npos)
        << *edit.text;
  }
}

TEST(RosterText, AWorldIsRemovedButNeverTheHub) {
  EXPECT_EQ(removeRosterWorld(kRoster, "roster.json", "ONE").refusal,
            "ONE is the hub's world; a league's roster always lists its hub");
  EXPECT_EQ(removeRosterWorld(kRoster, "roster.json", "SIX").refusal, "the roster lists no world SIX");
  const RosterEdit edit = removeRosterWorld(kRoster, "roster.json", "TWO");
  ASSERT_TRUE(edit.text) << edit.refusal;
  const Roster roster = parseRoster(*edit.text, "roster.json");
  ASSERT_EQ(roster.worlds.size(), 1u);
  EXPECT_EQ(roster.worlds[0].tag, "ONE");
  EXPECT_NE(edit.text->find("\"note\": \"kept by Ann\""), std::string::npos) << *edit.text;
}

TEST(RosterText, ARosterThatDoesNotReadIsRefusedAsItsReadersRefuseIt) {
  EXPECT_THROW(addRosterWorld("{\"league\": 7}", "roster.json", {"SIX", "Six", {21, 1, 6, 0}, key(6)}),
               LeagueFileError);
}

TEST(RosterText, ANewRosterListsItsHubAlone) {
  const std::string text = newRosterText("ATLAS", "The Atlas League", {"ONE", "Hub Hollow BBS", {21, 1, 1, 0}, key(1)});
  EXPECT_EQ(text, "{\n  \"league\": \"ATLAS\",\n  \"name\": \"The Atlas League\",\n  \"hub\": \"ONE\",\n"
                  "  \"worlds\": [\n    {\"tag\": \"ONE\", \"board\": \"Hub Hollow BBS\", \"address\": \"21:1/1\", "
                  "\"key\": \"" + keyHex(key(1)) + "\"}\n  ]\n}\n");
  EXPECT_EQ(parseRoster(text, "roster.json").hubWorld().key, key(1));
}

}  // namespace
}  // namespace realm::league
