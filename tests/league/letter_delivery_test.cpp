// Letters from another world reach this world's rulers within the board's
// limits, a toss and a day at a time; the day's count lives in LEAGUE.DAT,
// so a second toss the same day knows it. What is over is refused with a
// log line naming the packet, the world, the count and the limit.

#include <gtest/gtest.h>

#include <fstream>

#include "league/sample_league.hpp"
#include "league/letter_delivery.hpp"
#include "support/fixture.hpp"
#include "world/held_writes.hpp"

namespace realm::league {
namespace {

using testing::twoWorlds;

// A packet of ONE's with `letters` letters for TWO (and as many for a third
// world, which this board never delivers nor counts).
CheckedPacket packetOf(long long sequence, int letters) {
  PacketBody body{.league = "ATLAS", .world = "ONE", .sequence = sequence, .date = "2027-01-04", .report = {}, .letters = {}};
  for (int i = 0; i < letters; ++i)
    for (const char* to : {"TWO", "THREE"})
      body.letters.push_back({.fromNation = 1, .fromName = "Avalon", .toWorld = to, .toNation = 2, .text = "hello"});
  return CheckedPacket{.path = "/inbound/" + packetFileName("ATLAS", "ONE", sequence), .bodyText = bodyText(body),
                       .body = body, .bundled = {}, .entry = 0};
}

std::vector<std::string> lines(const std::filesystem::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(line.substr(20));  // after the date and time
  return out;
}

struct Toss {
  const char* what;
  long long day;
  std::vector<int> packets;  // the letters of each packet, in order
  long long delivered;
  std::vector<std::string> logged;
};

TEST(LetterDelivery, LettersAreTakenWithinTheLimitsOfATossAndOfADay) {
  const long long day = *dayNumber("2027-01-04");
  const Toss tosses[] = {
      {"one packet over the limit of a toss", day, {300}, 60,
       {"toss: ATLAS_ONE_00000001.rlp: 240 of its 300 letter(s) from ONE refused, over the limit of 60 from one world "
        "in one toss (lettersPerRun in LEAGUE.CFG)"}},
      {"a second toss the same day: the day's 100 are reached", day, {30, 30}, 40,
       {"toss: ATLAS_ONE_00000003.rlp: 20 of its 30 letter(s) from ONE refused, over the limit of 100 from one world "
        "a day (lettersPerDay in LEAGUE.CFG)"}},
      {"many packets once the day is full: each refused with its line", day, {1, 2, 3}, 0,
       {"toss: ATLAS_ONE_00000004.rlp: 1 of its 1 letter(s) from ONE refused, over the limit of 100 from one world a "
        "day (lettersPerDay in LEAGUE.CFG)",
        "toss: ATLAS_ONE_00000005.rlp: 2 of its 2 letter(s) from ONE refused, over the limit of 100 from one world a "
        "day (lettersPerDay in LEAGUE.CFG)",
        "toss: ATLAS_ONE_00000006.rlp: 3 of its 3 letter(s) from ONE refused, over the limit of 100 from one world a "
        "day (lettersPerDay in LEAGUE.CFG)"}},
      {"the next day: a day's letters again, and a toss's limit", day + 1, {50, 50}, 60,
       {"toss: ATLAS_ONE_00000008.rlp: 40 of its 50 letter(s) from ONE refused, over the limit of 60 from one world "
        "in one toss (lettersPerRun in LEAGUE.CFG)"}},
      {"a packet with none for this world counts nothing", day + 1, {0}, 0, {}},
  };
  testing::TempDir dir;
  GameState game;
  game.directory = dir.path();
  // The letters look for free records of the message store, empty here.
  std::ofstream(dir.path() / "MESSAGES.RLM").flush();
  const LeagueBoard board = twoWorlds();
  std::string stateText = leagueStateText(LeagueState{});
  long long sequence = 0;
  for (const Toss& toss : tosses) {
    SCOPED_TRACE(toss.what);
    std::filesystem::remove(dir.path() / "league.log");
    const LeagueLog log(dir.path() / "league.log");
    // Each toss starts from LEAGUE.DAT as the last one left it.
    LeagueState state = parseLeagueState(stateText, "LEAGUE.DAT");
    // What each toss's commit would add starts empty.
    game.held = HeldWrites{};
    const HeldWrites& held = game.held;
    LetterDelivery delivery(board, log, game, toss.day);
    long long delivered = 0;
    for (int letters : toss.packets) delivered += delivery.deliver(packetOf(++sequence, letters), state.worlds["ONE"]);
    EXPECT_EQ(delivered, toss.delivered);
    // What the toss's commit adds to MESSAGES.RLM: one record a letter.
    ASSERT_EQ(static_cast<long long>(held.messages.size()), toss.delivered);
    if (!held.messages.empty()) {
      EXPECT_EQ(held.messages.begin()->second.text(), "Avalon of Hub: hello");
      EXPECT_EQ(held.messages.begin()->second.recipient(), 2);
    }
    EXPECT_EQ(lines(dir.path() / "league.log"), toss.logged);
    stateText = leagueStateText(state);
  }
}

TEST(LetterDelivery, TheLimitsAreTheBoardsSettings) {
  const std::string text =
      "{\"league\": \"ATLAS\", \"world\": \"TWO\", \"roster\": \"r.json\", \"secretKey\": \"k\", \"inbound\": \"in\",\n"
      " \"outbound\": \"out\", \"spool\": \"spool\", \"lettersPerRun\": 5, \"lettersPerDay\": 0}";
  const BoardSettings settings = parseBoardSettings(text, "LEAGUE.CFG", "/g");
  EXPECT_EQ(settings.lettersPerRun, 5);
  EXPECT_EQ(settings.lettersPerDay, 0);
  LeagueBoard board = twoWorlds();
  board.settings.lettersPerRun = settings.lettersPerRun;
  board.settings.lettersPerDay = settings.lettersPerDay;
  testing::TempDir dir;
  GameState game;
  game.directory = dir.path();
  const LeagueLog log(dir.path() / "league.log");
  WorldEntry one;
  // A board that takes no letters at all.
  EXPECT_EQ(LetterDelivery(board, log, game, 1).deliver(packetOf(1, 3), one), 0);
  EXPECT_TRUE(game.held.messages.empty());
}

}  // namespace
}  // namespace realm::league
