// A member's toss of the hub's bundles: each entry goes through the checks
// a packet file gets and is applied as one, this world's own passes
// quietly, a bad entry is quarantined on its own, a file that is no bundle
// of the hub's is quarantined whole, an entry's name is never a path, and
// what waits for a gap outlives its bundle.

#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <random>

#include "league/league_bundle.hpp"
#include "league/league_state.hpp"
#include "league/signing.hpp"
#include "league_boards.hpp"
#include "world/game_commit.hpp"
#include "world/side_stores.hpp"

namespace realm {
namespace {

using e2e::LeagueBoards;
using league::BundleEntry;

constexpr std::size_t kMember = 1;  // TWO, whose toss is tested
constexpr std::size_t kOther = 2;   // THREE

// World `i`'s signed packet numbered `sequence`: `letters` letters to TWO's
// nation 1.
BundleEntry packetOf(LeagueBoards& boards, std::size_t i, long long sequence, const std::string& league = "ATLAS",
                     int letters = 1) {
  league::PacketBody body{.league = league, .world = boards.node(i).tag, .sequence = sequence,
                          .date = "2026-12-26", .report = {}, .letters = {}};
  for (int n = 0; n < letters; ++n)
    body.letters.push_back({.fromNation = 2, .fromName = "Avalon", .toWorld = "TWO", .toNation = 1,
                            .text = "letter " + std::to_string(sequence)});
  const std::string text = league::bodyText(body);
  const league::SecretKey key = league::loadSecretKey(boards.node(i).root / "secret.key");
  return {.name = league::packetFileName("ATLAS", boards.node(i).tag, sequence),
          .bytes = league::envelopeText({.body = text, .signature = league::signText(text, key)})};
}

std::filesystem::path dropBundle(LeagueBoards& boards, const std::string& bytes, unsigned long long number = 7) {
  const std::filesystem::path path = boards.node(kMember).inbound() / league::bundleFileName("ATLAS", number);
  e2e::writeFile(path, bytes);
  return path;
}

long long appliedFrom(LeagueBoards& boards, const std::string& world) {
  const std::filesystem::path path = boards.node(kMember).game() / kLeagueStateFile;
  if (!std::filesystem::exists(path)) return 0;
  const league::LeagueState state = league::parseLeagueState(e2e::fileText(path), "LEAGUE.DAT");
  return state.worlds.contains(world) ? state.worlds.at(world).sequence : 0;
}

std::vector<std::string> namesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(LeagueBundleToss, ABundlesPacketsAreAppliedInOneTossAndThisWorldsOwnPassesQuietly) {
  LeagueBoards boards(3);
  dropBundle(boards, league::bundleBytes({packetOf(boards, 0, 1), packetOf(boards, kMember, 1), packetOf(boards, kOther, 1),
                                          packetOf(boards, 0, 2)}, 0));
  boards.leagueOk(kMember, {"toss"});
  EXPECT_EQ(appliedFrom(boards, "ONE"), 2);
  EXPECT_EQ(appliedFrom(boards, "THREE"), 1);
  EXPECT_EQ(appliedFrom(boards, "TWO"), 0);
  EXPECT_TRUE(std::filesystem::is_empty(boards.node(kMember).inbound()));
  EXPECT_EQ(namesIn(boards.node(kMember).spool() / "quarantine"), std::vector<std::string>{});
  const std::string log = boards.node(kMember).log();
  EXPECT_EQ(log.find("refused"), std::string::npos) << log;
  EXPECT_EQ(log.find("no packet of the league"), std::string::npos) << log;
  EXPECT_NE(log.find("toss: applied 3 packet(s), 3 letter(s) for this world"), std::string::npos) << log;

  // The same bundle again (a hub's run cut off sends it twice): nothing is
  // applied twice, and it goes.
  const std::string state = e2e::fileText(boards.node(kMember).game() / kLeagueStateFile);
  dropBundle(boards, league::bundleBytes({packetOf(boards, 0, 1), packetOf(boards, kOther, 1)}, 0), 8);
  boards.leagueOk(kMember, {"toss"});
  EXPECT_EQ(e2e::fileText(boards.node(kMember).game() / kLeagueStateFile), state);
  EXPECT_TRUE(std::filesystem::is_empty(boards.node(kMember).inbound()));
}

// A hub under a roster of more worlds than the member's (a new roster not
// yet installed there) sends more packets in a run than the member's toss
// takes from its inbound: the bundle is still taken whole.
TEST(LeagueBundleToss, ABundleOfMorePacketsThanATossTakesFromItsInboundIsTakenWhole) {
  LeagueBoards boards(3);
  std::vector<BundleEntry> entries;
  for (long long sequence = 1; sequence <= 250; ++sequence) entries.push_back(packetOf(boards, kOther, sequence, "ATLAS", 0));
  dropBundle(boards, league::bundleBytes(entries, 0));
  boards.leagueOk(kMember, {"toss"});
  EXPECT_EQ(appliedFrom(boards, "THREE"), 250);
  EXPECT_TRUE(std::filesystem::is_empty(boards.node(kMember).inbound()));
}

// The line of letters over a limit names the packet, not its bundle.
TEST(LeagueBundleToss, ALettersLimitLineNamesThePacketNotItsBundle) {
  LeagueBoards boards(3);
  dropBundle(boards, league::bundleBytes({packetOf(boards, 0, 1, "ATLAS", 70)}, 0));
  boards.leagueOk(kMember, {"toss"});
  const std::string log = boards.node(kMember).log();
  EXPECT_NE(log.find("toss: ATLAS_ONE_00000001.rlp: 10 of its 70 letter(s) from ONE refused"), std::string::npos) << log;
}

struct NoBundle {
  const char* what;
  std::function<std::string(LeagueBoards&)> bytes;
  const char* logged;
};

TEST(LeagueBundleToss, AFileThatIsNoBundleOfTheHubsIsQuarantinedWholeWithOneLineAndNothingApplied) {
  const NoBundle cases[] = {
      {"no archive at all", [](LeagueBoards&) { return std::string("PK\x03\x04 and then nothing of a zip"); },
       "not a readable zip archive"},
      {"an empty file", [](LeagueBoards&) { return std::string(); }, "zip archive"},
      {"cut off halfway",
       [](LeagueBoards& boards) {
         const std::string whole = league::bundleBytes({packetOf(boards, 0, 1), packetOf(boards, 0, 2)}, 0);
         return whole.substr(0, whole.size() / 2);
       },
       "not a readable zip archive"},
      {"more entries than a hub's run under the largest roster",
       [](LeagueBoards& boards) {
         std::vector<BundleEntry> entries(4 * 501, packetOf(boards, 0, 1));
         entries.push_back(packetOf(boards, 0, 2));
         return league::bundleBytes(entries, 0);
       },
       "more than 2004 entries"},
      {"an entry larger than a packet",
       [](LeagueBoards& boards) {
         return league::bundleBytes({packetOf(boards, 0, 1), {.name = "big", .bytes = std::string(300 * 1024, ' ')}}, 0);
       },
       "its entry 2 is larger than"},
      {"a bomb: one entry that unpacks to 64 MB",
       [](LeagueBoards&) { return league::bundleBytes({{.name = "bomb", .bytes = std::string(64 << 20, '\0')}}, 0); },
       "its entry 1 is larger than"},
  };
  for (const NoBundle& bad : cases) {
    SCOPED_TRACE(bad.what);
    LeagueBoards boards(3);
    const std::filesystem::path bundle = dropBundle(boards, bad.bytes(boards));
    boards.leagueOk(kMember, {"toss"});
    EXPECT_EQ(appliedFrom(boards, "ONE"), 0);
    EXPECT_TRUE(std::filesystem::is_empty(boards.node(kMember).inbound()));
    EXPECT_EQ(namesIn(boards.node(kMember).spool() / "quarantine"), std::vector<std::string>{bundle.filename().string()});
    const std::string log = boards.node(kMember).log();
    EXPECT_EQ(occurrences(log, "refused"), 1u) << log;
    EXPECT_NE(log.find("refused " + bundle.filename().string() + ": no bundle of the hub's: "), std::string::npos) << log;
    EXPECT_NE(log.find(bad.logged), std::string::npos) << log;
  }
}

TEST(LeagueBundleToss, ABadEntryIsQuarantinedOnItsOwnAndItsNameIsNeverAPath) {
  LeagueBoards boards(3);
  const league::SecretKey stranger = [&] {
    const std::filesystem::path keyFile = boards.node(kMember).root / "stranger.key";
    league::generateKeyPair(keyFile);
    return league::loadSecretKey(keyFile);
  }();
  BundleEntry forged = packetOf(boards, 0, 1);
  {
    league::PacketBody body{.league = "ATLAS", .world = "ONE", .sequence = 1, .date = "2026-12-26", .report = {},
                            .letters = {}};
    const std::string text = league::bodyText(body);
    forged.bytes = league::envelopeText({.body = text, .signature = league::signText(text, stranger)});
  }
  // A good packet under a name that reaches out of the inbound.
  BundleEntry climbing = packetOf(boards, kOther, 1);
  climbing.name = "../game/LEAGUE.DAT";
  BundleEntry rooted = packetOf(boards, kOther, 2);
  rooted.name = (boards.node(kMember).root / "planted").string();
  const std::filesystem::path bundle = dropBundle(
      boards, league::bundleBytes({forged, packetOf(boards, 0, 2), climbing, rooted, packetOf(boards, kOther, 3)}, 0));
  boards.leagueOk(kMember, {"toss"});

  // The forged one refused, ONE's 2 waits for its 1; THREE's under other
  // names refused, so its 3 waits too.
  EXPECT_EQ(appliedFrom(boards, "ONE"), 0);
  EXPECT_EQ(appliedFrom(boards, "THREE"), 0);
  const std::string name = bundle.filename().string();
  EXPECT_EQ(namesIn(boards.node(kMember).spool() / "quarantine"),
            (std::vector<std::string>{name + ".1", name + ".3", name + ".4"}));
  EXPECT_EQ(e2e::fileText(boards.node(kMember).spool() / "quarantine" / (name + ".1")), forged.bytes);
  const std::string log = boards.node(kMember).log();
  EXPECT_NE(log.find("refused " + name + ".1, the entry 1 of " + name + ": its signature is not ONE's key's"),
            std::string::npos) << log;
  EXPECT_NE(log.find("refused " + name + ".3, the entry 3 of " + name + ": its name is not ATLAS_THREE_00000001.rlp"),
            std::string::npos) << log;
  EXPECT_FALSE(std::filesystem::exists(boards.node(kMember).root / "planted"));
  EXPECT_FALSE(std::filesystem::exists(boards.node(kMember).root / "game" / "LEAGUE.DAT"));
  EXPECT_TRUE(std::filesystem::is_empty(boards.node(kMember).inbound()));
}

// Packets of a bundle that wait for one missing stay, as files of their
// own, once the bundle is gone; the missing one, come alone, closes the gap.
TEST(LeagueBundleToss, WhatWaitsForAGapOutlivesItsBundleAndAppliesOnceTheGapCloses) {
  LeagueBoards boards(3);
  dropBundle(boards, league::bundleBytes({packetOf(boards, 0, 2), packetOf(boards, 0, 3), packetOf(boards, kOther, 1)}, 0));
  boards.leagueOk(kMember, {"toss"});
  EXPECT_EQ(appliedFrom(boards, "ONE"), 0);
  EXPECT_EQ(appliedFrom(boards, "THREE"), 1);
  EXPECT_TRUE(std::filesystem::is_empty(boards.node(kMember).inbound()));
  EXPECT_EQ(namesIn(boards.node(kMember).spool() / "in"),
            (std::vector<std::string>{league::packetFileName("ATLAS", "ONE", 2), league::packetFileName("ATLAS", "ONE", 3)}));
  const testing::ProgramRun status = boards.league(kMember, {"status"});
  EXPECT_NE(status.output.find("waits for ONE's sequence 1 since "), std::string::npos) << status.output;

  const BundleEntry missing = packetOf(boards, 0, 1);
  e2e::writeFile(boards.node(kMember).inbound() / missing.name, missing.bytes);
  boards.leagueOk(kMember, {"toss"});
  EXPECT_EQ(appliedFrom(boards, "ONE"), 3);
  EXPECT_EQ(namesIn(boards.node(kMember).spool() / "in"), std::vector<std::string>{});
}

// A link under a bundle's name is never followed, and a bundle at the hub
// (whose inbound is its members') is a stray, logged once.
TEST(LeagueBundleToss, ALinkUnderABundlesNameIsQuarantinedUnfollowedAndAtTheHubABundleIsAStray) {
  LeagueBoards boards(3);
  const std::filesystem::path target = boards.node(kMember).root / "elsewhere.zip";
  e2e::writeFile(target, league::bundleBytes({packetOf(boards, 0, 1)}, 0));
  const std::filesystem::path link = boards.node(kMember).inbound() / league::bundleFileName("ATLAS", 9);
  std::filesystem::create_symlink(target, link);
  boards.leagueOk(kMember, {"toss"});
  EXPECT_EQ(appliedFrom(boards, "ONE"), 0);
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_TRUE(std::filesystem::is_symlink(boards.node(kMember).spool() / "quarantine" / link.filename()));

  const std::string name = league::bundleFileName("ATLAS", 10);
  e2e::writeFile(boards.node(0).inbound() / name, league::bundleBytes({packetOf(boards, kOther, 1)}, 0));
  boards.leagueOk(0, {"hub"});
  boards.leagueOk(0, {"hub"});
  const std::string log = boards.node(0).log();
  EXPECT_EQ(occurrences(log, "the inbound holds " + name + ", no packet of the league ATLAS"), 1u) << log;
  EXPECT_TRUE(std::filesystem::exists(boards.node(0).inbound() / name));
}

int lettersDelivered(LeagueBoards& boards) {
  GameState state;
  state.directory = boards.node(kMember).game();
  int count = 0;
  for (const MessageRecord& message : readMessages(state))
    if (message.recipient() == 1 && message.text().starts_with("Avalon of Hub Hollow BBS: letter")) ++count;
  return count;
}

// Killed at points drawn from a fixed seed while it tosses bundles, some of
// whose packets wait for one in a later bundle: after each kill the game
// loads, every letter applied is delivered once, and what is not applied
// is still in a bundle or a packet file; a toss run to its end then
// applies the rest.
TEST(LeagueBundleToss, ATossOfBundlesKilledAtAnyMomentAppliesNothingTwiceAndLosesNothing) {
  LeagueBoards boards(3);
  constexpr long long kRounds = 10;
  constexpr long long kPerRound = 6;
  std::mt19937 draws(20270106);
  for (long long round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Each bundle holds this round's packets but its first, which comes in
    // the next round's: the rest wait for it.
    std::vector<BundleEntry> entries;
    for (long long i = 2; i <= kPerRound; ++i) entries.push_back(packetOf(boards, 0, round * kPerRound + i));
    if (round > 0) entries.push_back(packetOf(boards, 0, (round - 1) * kPerRound + 1));
    dropBundle(boards, league::bundleBytes(entries, 0), static_cast<unsigned long long>(round + 1));
    testing::Child toss({.arguments = {e2e::kLeagueProgram, "toss"}, .directory = boards.node(kMember).game()});
    toss.endWithin(static_cast<int>(draws() % 150));
    toss.signal(SIGKILL);
    toss.endWithin(testing::kStepMs);
    GameState state;
    state.directory = boards.node(kMember).game();
    loadWorld(state);  // completes or clears a cut-off commit
    const long long applied = appliedFrom(boards, "ONE");
    EXPECT_EQ(lettersDelivered(boards), applied) << "after the kill";
    // Nothing lost: every packet sent and not applied is in a bundle in the
    // inbound or a packet file.
    std::set<std::string> held;
    for (const std::string& name : e2e::packetsIn(boards.node(kMember).inbound())) held.insert(name);
    for (const std::string& name : e2e::packetsIn(boards.node(kMember).spool() / "in")) held.insert(name);
    for (long long sequence = applied + 1; sequence <= (round + 1) * kPerRound; ++sequence)
      if (sequence != round * kPerRound + 1) {
        EXPECT_TRUE(held.contains(league::packetFileName("ATLAS", "ONE", sequence))) << sequence;
      }
  }
  const BundleEntry last = packetOf(boards, 0, (kRounds - 1) * kPerRound + 1);
  e2e::writeFile(boards.node(kMember).inbound() / last.name, last.bytes);
  boards.leagueOk(kMember, {"toss"});
  EXPECT_EQ(appliedFrom(boards, "ONE"), kRounds * kPerRound);
  EXPECT_EQ(lettersDelivered(boards), kRounds * kPerRound);
  EXPECT_TRUE(std::filesystem::is_empty(boards.node(kMember).inbound()));
  EXPECT_EQ(namesIn(boards.node(kMember).spool() / "in"), std::vector<std::string>{});
}

}  // namespace
}  // namespace realm
