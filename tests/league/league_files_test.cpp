// The roster and the board's settings: a sysop's mistake is answered with
// the file, the line and the field.

#include <gtest/gtest.h>

#include "league/json_document.hpp"
#include "league/league_board.hpp"
#include "league/roster.hpp"

namespace realm::league {
namespace {

const std::string kKey = std::string(64, 'a');
const std::string kOtherKey = std::string(64, 'b');

std::string roster(const std::string& worlds, const std::string& hub = "ONE") {
  return "{\n  \"league\": \"ATLAS\",\n  \"name\": \"Atlas\",\n  \"hub\": \"" + hub + "\",\n  \"worlds\": [\n" + worlds +
         "\n  ]\n}\n";
}

std::string world(const std::string& tag, const std::string& address, const std::string& key = kKey) {
  return "    {\"tag\": \"" + tag + "\",\n     \"board\": \"Board " + tag + "\",\n     \"address\": \"" + address +
         "\",\n     \"key\": \"" + key + "\"}";
}

std::string refusal(const std::string& text) {
  try {
    parseRoster(text, "roster.json");
  } catch (const LeagueFileError& error) {
    return error.what();
  }
  return "accepted";
}

struct RosterCase {
  std::string text;
  std::string expected;
};

TEST(Roster, EachFaultIsReportedWithItsFileLineAndField) {
  const RosterCase cases[] = {
      // a good roster of two worlds
      {roster(world("ONE", "21:1/1") + ",\n" + world("TWO", "21:1/2", kOtherKey)), "accepted"},
      // two worlds of one key: either could sign as the other
      {roster(world("ONE", "21:1/1") + ",\n" + world("TWO", "21:1/2")),
       "roster.json:13: worlds[1].key: the key of ONE is listed twice"},
      // the second world's key is short: line 13 holds it
      {roster(world("ONE", "21:1/1") + ",\n" + world("TWO", "21:1/2", "abc")),
       "roster.json:13: worlds[1].key: not a public key of 64 hex digits"},
      // an address that is none
      {roster(world("ONE", "21:1")), "roster.json:8: worlds[0].address: not an FTN address such as 21:1/100"},
      // the same tag twice
      {roster(world("ONE", "21:1/1") + ",\n" + world("ONE", "21:1/2")),
       "roster.json:10: worlds[1].tag: the tag ONE is listed twice"},
      // a hub that is no world of the roster
      {roster(world("ONE", "21:1/1"), "TEN"), "roster.json:4: hub: no world of the roster has the tag TEN"},
      // the hub named twice: the parser alone would keep the second
      {"{\n  \"league\": \"ATLAS\",\n  \"name\": \"Atlas\",\n  \"hub\": \"ONE\",\n  \"hub\": \"TWO\",\n"
       "  \"worlds\": []\n}\n",
       "roster.json:5: hub: listed twice"},
      // a member twice inside a world
      {roster(world("ONE", "21:1/1").replace(0, 5, "    {\"tag\": \"TWO\", ")),
       "roster.json:6: worlds[0].tag: listed twice"},
      // the same address twice
      {roster(world("ONE", "21:1/1") + ",\n" + world("TWO", "21:1/1", kOtherKey)),
       "roster.json:12: worlds[1].address: the address is listed twice"},
      // a tag in lower case
      {roster(world("one", "21:1/1")), "roster.json:6: worlds[0].tag: not a tag of 1 to 8 capital letters and digits"},
      // a number where a text belongs
      {"{\n \"league\": 7\n}", "roster.json:2: league: not a text in quotes"},
      // a missing member, at its object's line
      {"{\n \"league\": \"ATLAS\",\n \"name\": \"x\"\n}", "roster.json:1: hub: missing"},
      // no JSON: the parser's own words, with the line
      {"{\n \"league\": \"ATLAS\",\n oops\n}", "roster.json:3: parse error"},
  };
  for (const RosterCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(refusal(c.text).starts_with(c.expected)) << refusal(c.text);
  }
}

TEST(BoardSettings, PathsAreTakenFromTheGameDirectoryAndUnknownSettingsRefused) {
  const std::string text =
      "{\"league\": \"ATLAS\", \"world\": \"TWO\", \"roster\": \"r.json\", \"secretKey\": \"/keys/two\",\n"
      " \"inbound\": \"in\", \"outbound\": \"out\", \"spool\": \"spool\"}";
  const BoardSettings settings = parseBoardSettings(text, "LEAGUE.CFG", "/games/realm");
  EXPECT_EQ(settings.roster, "/games/realm/r.json");
  EXPECT_EQ(settings.secretKey, "/keys/two");
  EXPECT_EQ(settings.silentDays, 14);
  try {
    parseBoardSettings(text.substr(0, text.size() - 1) + ",\n \"colour\": 3}", "LEAGUE.CFG", "/g");
    ADD_FAILURE() << "an unknown setting was taken";
  } catch (const LeagueFileError& error) {
    EXPECT_STREQ(error.what(), "LEAGUE.CFG:3: colour: no such setting");
  }
}

}  // namespace
}  // namespace realm::league
