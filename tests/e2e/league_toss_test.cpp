// What toss does with what arrives in the inbound: bad packets refused with
// nothing applied and a log line, replays and gaps, a flood, a visit in
// progress, and a toss killed at any moment.

#include <csignal>

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "league/league_state.hpp"
#include "league/packet_intake.hpp"
#include "league/signing.hpp"
#include "league_boards.hpp"
#include "world/game_commit.hpp"
#include "world/side_stores.hpp"

namespace realm {
namespace {

using e2e::LeagueBoards;
using league::PacketBody;

// Index 0's world is ONE and index 1's is TWO, so packets built here come from ONE, carry letters
// to TWO and are tossed at node 1.
constexpr std::size_t kHub = 0;
constexpr std::size_t kMember = 1;

// A packet of the hub's world: `letters` letters to nation 1 of the member.
PacketBody hubPacket(long long sequence, int letters = 1, const std::string& league = "ATLAS") {
  // The text holds the packet's sequence and not the letter's index, so letters of one packet read
  // alike. With `letters` 0 the list stays empty, which leaves room for a packet that carries just
  // a report.
  PacketBody body{.league = league, .world = "ONE", .sequence = sequence, .date = "2026-12-26", .report = {}, .letters = {}};
  for (int i = 0; i < letters; ++i)
    body.letters.push_back({.fromNation = 2, .fromName = "Avalon", .toWorld = "TWO", .toNation = 1,
                            .text = "letter " + std::to_string(sequence)});
  return body;
}

// The string that is signed is the very string put in the envelope, so a change to the body
// afterwards breaks the signature. The key need not belong to the world the body names; the
// forgery cases rely on that.
std::string signedWith(const league::SecretKey& key, const std::string& body) {
  return league::envelopeText({.body = body, .signature = league::signText(body, key)});
}

league::SecretKey hubKey(LeagueBoards& boards) { return league::loadSecretKey(boards.node(kHub).root / "secret.key"); }

// The file name claims ONE's packet `sequence` whatever `bytes` holds, so a caller can make name
// and contents disagree. The path is returned for a caller that goes on to alter the file.
std::filesystem::path dropPacket(LeagueBoards& boards, long long sequence, const std::string& bytes) {
  const std::filesystem::path path = boards.node(kMember).inbound() / league::packetFileName("ATLAS", "ONE", sequence);
  e2e::writeFile(path, bytes);
  return path;
}

// Name, inner sequence and signature agree here, and the packet carries one letter. That is why
// the tests can compare the letters delivered with the last sequence applied.
void dropGood(LeagueBoards& boards, long long sequence) {
  dropPacket(boards, sequence, signedWith(hubKey(boards), league::bodyText(hubPacket(sequence))));
}

// The last of `world`'s packets the member applied.
long long appliedFrom(LeagueBoards& boards, const std::string& world) {
  const std::filesystem::path path = boards.node(kMember).game() / kLeagueStateFile;
  // No state file means no packet was applied yet. It counts as 0, as does a world the state does
  // not list; the packets here are numbered from 1, so 0 stands for none.
  if (!std::filesystem::exists(path)) return 0;
  const league::LeagueState state = league::parseLeagueState(e2e::fileText(path), "LEAGUE.DAT");
  return state.worlds.contains(world) ? state.worlds.at(world).sequence : 0;
}

long long appliedFromHub(LeagueBoards& boards) { return appliedFrom(boards, "ONE"); }

// Reads the member's message store from disk, with just the directory set in the state. The prefix
// joins the sender's name, the hub's board name and the start of the text from hubPacket, so a
// change to any of them makes the count 0.
int lettersDelivered(LeagueBoards& boards) {
  GameState state;
  state.directory = boards.node(kMember).game();
  int count = 0;
  for (const MessageRecord& message : readMessages(state))
    if (message.recipient() == 1 && message.text().starts_with("Avalon of Hub Hollow BBS: letter")) ++count;
  return count;
}

// With the error code, a directory that cannot be opened gives the end iterator, so a quarantine
// that was never made counts as 0 instead of throwing. Subdirectories count too.
std::size_t filesIn(const std::filesystem::path& dir) {
  std::size_t count = 0;
  std::error_code ignored;
  for (auto it = std::filesystem::directory_iterator(dir, ignored); it != std::filesystem::directory_iterator(); ++it)
    ++count;
  return count;
}

// One way to spoil a packet: `what` labels the trace, `drop` puts the file in the inbound, and
// `logged` is a piece of the reason the log must give.
struct BadPacket {
  const char* what;
  // A function and not ready bytes, because the keys and directories it needs belong to the boards
  // made afresh for the case.
  std::function<void(LeagueBoards&)> drop;
  const char* logged;
};

// The cases all drop under sequence 1's name, which the test looks for in the log. The two nested
// ones part by size: 2,000,000 bytes must meet the size cap, while 200,000 bytes must get past it
// and meet the depth limit.
const BadPacket kBadPackets[] = {
    {"signed by a key not on the roster",
     [](LeagueBoards& boards) {
       // The key file lies in the node's root, outside the inbound, so it does not upset the file
       // counts. The body is a proper packet of ONE's; the signature alone is wrong.
       const std::filesystem::path keyFile = boards.node(kMember).root / "stranger.key";
       league::generateKeyPair(keyFile);
       dropPacket(boards, 1, signedWith(league::loadSecretKey(keyFile), league::bodyText(hubPacket(1))));
     },
     "its signature is not ONE's key's"},
    {"altered after signing",
     [](LeagueBoards& boards) {
       std::string text = signedWith(hubKey(boards), league::bodyText(hubPacket(1)));
       // Eight characters give way to eight, inside a JSON string, so the envelope still parses
       // and the refusal has to come from the signature.
       text.replace(text.find("letter 1"), 8, "letter 9");
       dropPacket(boards, 1, text);
     },
     "its signature is not ONE's key's"},
    {"from another league",
     [](LeagueBoards& boards) { dropPacket(boards, 1, signedWith(hubKey(boards), league::bodyText(hubPacket(1, 1, "OTHER")))); },
     "of another league (OTHER)"},
    {"truncated",
     [](LeagueBoards& boards) {
       const std::string text = signedWith(hubKey(boards), league::bodyText(hubPacket(1)));
       dropPacket(boards, 1, text.substr(0, text.size() / 2));
     },
     "parse error"},
    {"100 MB",
     [](LeagueBoards& boards) {
       const std::filesystem::path path = dropPacket(boards, 1, "{");
       // Grows the one-byte file to 104,857,600 bytes without building that much text in the test.
       std::filesystem::resize_file(path, 100ull * 1024 * 1024);
     },
     "larger than"},
    {"a JSON document nested a million deep",
     [](LeagueBoards& boards) { dropPacket(boards, 1, std::string(1'000'000, '[') + std::string(1'000'000, ']')); },
     "larger than"},
    {"nested deeper than its fields within the size cap",
     [](LeagueBoards& boards) { dropPacket(boards, 1, std::string(100'000, '[') + std::string(100'000, ']')); },
     "nested deeper than"},
    {"under another packet's name",
     [](LeagueBoards& boards) { dropPacket(boards, 1, signedWith(hubKey(boards), league::bodyText(hubPacket(2)))); },
     "its name is not ATLAS_ONE_00000002.rlp"},
    {"no JSON at all",
     [](LeagueBoards& boards) { dropPacket(boards, 1, "\x01\x02 binary"); },
     "parse error"},
};

TEST(LeagueToss, EveryBadPacketIsRefusedWithNothingAppliedAndALogLine) {
  for (const BadPacket& bad : kBadPackets) {
    SCOPED_TRACE(bad.what);
    // Fresh boards for each case, so that the log line and the one quarantined file can come from
    // no other case.
    LeagueBoards boards(2);
    bad.drop(boards);
    // A refused packet is no failure of the run: toss must still succeed.
    boards.leagueOk(kMember, {"toss"});
    EXPECT_FALSE(std::filesystem::exists(boards.node(kMember).game() / kLeagueStateFile));
    EXPECT_EQ(lettersDelivered(boards), 0);
    EXPECT_EQ(filesIn(boards.node(kMember).inbound()), 0u);
    // Together with the empty inbound this shows the packet was moved aside, neither deleted nor
    // left to be tried again.
    EXPECT_EQ(filesIn(boards.node(kMember).spool() / "quarantine"), 1u);
    const std::string log = boards.node(kMember).log();
    EXPECT_NE(log.find("refused ATLAS_ONE_00000001.rlp: "), std::string::npos) << log;
    EXPECT_NE(log.find(bad.logged), std::string::npos) << log;
  }
}

TEST(LeagueToss, AGapWaitsForTheMissingPacketAndWhatWasAppliedGoesQuietly) {
  LeagueBoards boards(2);
  dropGood(boards, 2);
  boards.leagueOk(kMember, {"toss"});
  EXPECT_EQ(appliedFromHub(boards), 0);
  EXPECT_EQ(filesIn(boards.node(kMember).inbound()), 1u);  // it waits
  EXPECT_NE(boards.node(kMember).log().find("waits for ONE's sequence 1 since "), std::string::npos);

  dropGood(boards, 1);
  boards.leagueOk(kMember, {"toss"});
  // One toss closes the gap and goes on to the packet that waited: 1, then 2, with a letter from
  // each.
  EXPECT_EQ(appliedFromHub(boards), 2);
  EXPECT_EQ(lettersDelivered(boards), 2);

  // Both again, as a toss killed after its commit leaves them, or as the
  // hub sends them again: dropped, with no alarm.
  const std::string before = e2e::fileText(boards.node(kMember).game() / kLeagueStateFile);
  dropGood(boards, 1);
  dropGood(boards, 2);
  const std::string logBefore = boards.node(kMember).log();
  boards.leagueOk(kMember, {"toss"});
  EXPECT_EQ(e2e::fileText(boards.node(kMember).game() / kLeagueStateFile), before);
  EXPECT_EQ(lettersDelivered(boards), 2);
  EXPECT_EQ(filesIn(boards.node(kMember).inbound()), 0u);
  EXPECT_EQ(filesIn(boards.node(kMember).spool() / "quarantine"), 0u);
  // Cuts off what the log held before this toss, so the search sees the new lines alone. This
  // relies on the log being appended to.
  const std::string log = boards.node(kMember).log().substr(logBefore.size());
  EXPECT_EQ(log.find("refused"), std::string::npos) << log;
}

// A report under a number applied before with other contents, though
// signed: the one replay that is an alarm (its board's game put back from
// a backup numbers its new packets again, and they would never apply).
TEST(LeagueToss, AnotherReportUnderANumberAppliedIsTheOneReplayRefused) {
  LeagueBoards boards(2);
  PacketBody report = hubPacket(1, 0);
  report.report = league::WorldReport{.month = 3, .year = 2026, .nations = {}, .headlines = {"First news"}};
  dropPacket(boards, 1, signedWith(hubKey(boards), league::bodyText(report)));
  boards.leagueOk(kMember, {"toss"});
  // Sequence 1 must have been applied, or the second report would simply be the first to arrive.
  ASSERT_EQ(appliedFromHub(boards), 1);
  // Just the headline changes, and the packet is signed anew with the hub's own key, so neither
  // name nor signature can be the cause of the refusal.
  report.report->headlines = {"Other news"};
  dropPacket(boards, 1, signedWith(hubKey(boards), league::bodyText(report)));
  boards.leagueOk(kMember, {"toss"});
  EXPECT_EQ(filesIn(boards.node(kMember).spool() / "quarantine"), 1u);
  EXPECT_NE(boards.node(kMember).log().find("refused ATLAS_ONE_00000001.rlp: not ONE's report of sequence 1 applied "
                                             "before"), std::string::npos) << boards.node(kMember).log();
}

TEST(LeagueToss, AThousandForgedPacketsAtOnceAreLookedAtTwoHundredARunAndNoneApplied) {
  LeagueBoards boards(2);
  const std::filesystem::path keyFile = boards.node(kMember).root / "stranger.key";
  league::generateKeyPair(keyFile);
  const league::SecretKey stranger = league::loadSecretKey(keyFile);
  for (long long sequence = 1; sequence <= 1000; ++sequence)
    dropPacket(boards, sequence, signedWith(stranger, league::bodyText(hubPacket(sequence))));
  boards.leagueOk(kMember, {"toss"});
  // Of 1000 packets one run takes 200, all refused into quarantine, and 800 stay. The names match
  // the contents, so the stranger's signature is what is wrong with them.
  EXPECT_EQ(filesIn(boards.node(kMember).inbound()), 800u);
  EXPECT_EQ(filesIn(boards.node(kMember).spool() / "quarantine"), 200u);
  EXPECT_FALSE(std::filesystem::exists(boards.node(kMember).game() / kLeagueStateFile));
  EXPECT_NE(boards.node(kMember).log().find("1000 packets arrived; 800 wait for the next toss"), std::string::npos);
}

// A world whose packets wait behind one that never came holds up no other
// world's, however many of its own wait.
TEST(LeagueToss, AWorldWaitingForAGapHoldsUpNoOtherWorld) {
  LeagueBoards boards(3);
  // Starts at 2 and ends at 1 + kMinPacketsPerRun, which makes exactly kMinPacketsPerRun packets
  // that cannot be applied while 1 is missing.
  for (long long sequence = 2; sequence <= 1 + static_cast<long long>(league::kMinPacketsPerRun); ++sequence)
    dropGood(boards, sequence);
  PacketBody third = hubPacket(1);
  // The world must be renamed before the body is made into text, and the packet signed with
  // THREE's key, for it to pass as THREE's own.
  third.world = "THREE";
  const std::string body = league::bodyText(third);
  e2e::writeFile(boards.node(kMember).inbound() / league::packetFileName("ATLAS", "THREE", 1),
                 signedWith(league::loadSecretKey(boards.node(2).root / "secret.key"), body));
  boards.leagueOk(kMember, {"toss"});
  EXPECT_EQ(appliedFrom(boards, "THREE"), 1);
  EXPECT_EQ(appliedFromHub(boards), 0);
  // THREE's packet has left the inbound; ONE's waiting packets are all still there.
  EXPECT_EQ(filesIn(boards.node(kMember).inbound()), league::kMinPacketsPerRun);
}

TEST(LeagueToss, ATossDuringAVisitLeavesThePacketsForTheNextToss) {
  LeagueBoards boards(2);
  boards.playMonth(kMember);
  dropGood(boards, 1);
  e2e::DoorVisit door = e2e::startDoor(boards.node(kMember).game());
  // Toss must not start until the door has shown this text, or it could run before the visit and
  // apply the packet.
  ASSERT_TRUE(door.caller().waitFor("(-*-)")) << door.describe();
  boards.leagueOk(kMember, {"toss", "--wait=0"});
  EXPECT_NE(boards.node(kMember).log().find("toss: a visit is in progress"), std::string::npos);
  EXPECT_EQ(filesIn(boards.node(kMember).inbound()), 1u);
  EXPECT_EQ(appliedFromHub(boards), 0);
  door.caller().hangUp();
  // The door has to be gone before the next toss, which would otherwise meet the same visit.
  door.end(testing::kStepMs);
  boards.leagueOk(kMember, {"toss"});
  EXPECT_EQ(appliedFromHub(boards), 1);
  EXPECT_EQ(lettersDelivered(boards), 1);
}

// A flood of letters costs the member's message store a bounded amount:
// a toss takes 60 of one world's letters (the default limit) and refuses
// the rest with a log line; the packets still count as applied.
TEST(LeagueToss, AFloodOfLettersIsCutToTheLimitOfAToss) {
  LeagueBoards boards(2);
  const std::filesystem::path messages = boards.node(kMember).game() / "MESSAGES.RLM";
  const auto before = std::filesystem::file_size(messages);
  for (long long sequence = 1; sequence <= 3; ++sequence)
    dropPacket(boards, sequence,
               signedWith(hubKey(boards), league::bodyText(hubPacket(sequence, static_cast<int>(league::kMaxLetters)))));
  boards.leagueOk(kMember, {"toss"});
  EXPECT_EQ(appliedFromHub(boards), 3);
  // The limit spans the packets of a run: the first gives 60 of its 300 letters and loses 240, and
  // the later two lose all 300.
  EXPECT_EQ(lettersDelivered(boards), 60);
  EXPECT_LE(std::filesystem::file_size(messages), before + 60 * MessageRecord::kSize);
  const std::string log = boards.node(kMember).log();
  EXPECT_NE(log.find("toss: ATLAS_ONE_00000001.rlp: 240 of its 300 letter(s) from ONE refused, over the limit of 60"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("toss: ATLAS_ONE_00000003.rlp: 300 of its 300 letter(s) from ONE refused"), std::string::npos);
}

// Killed at points drawn from a fixed seed: after each kill the game loads,
// and every letter applied is delivered exactly once; a toss run to its end
// then applies the rest.
TEST(LeagueToss, ATossKilledAtAnyMomentAppliesNothingTwiceAndLosesNothing) {
  LeagueBoards boards(2);
  // 12 rounds of 5 make 60 one-letter packets, no more than the 60 letters a toss takes from one
  // world. With more, a last toss left with all of them would refuse some and the final count
  // would fail.
  constexpr long long kRounds = 12;
  constexpr long long kPerRound = 5;
  std::mt19937 draws(20261226);
  for (long long round = 0; round < kRounds; ++round) {
    // Numbers run on from round to round: round 0 drops 1 to 5, round 1 drops 6 to 10.
    for (long long i = 1; i <= kPerRound; ++i) dropGood(boards, round * kPerRound + i);
    testing::Child toss({.arguments = {e2e::kLeagueProgram, "toss"}, .directory = boards.node(kMember).game()});
    // Lets toss run for a drawn time of 0 to 149 before the kill. The seed fixes the draws, though
    // not the point in its work that toss has reached.
    toss.endWithin(static_cast<int>(draws() % 150));
    toss.signal(SIGKILL);
    // The killed process must be gone before the game's files are read.
    toss.endWithin(testing::kStepMs);
    GameState state;
    state.directory = boards.node(kMember).game();
    // Has to come before the two counts below, which read the state file and the message store
    // separately and could disagree over a half-made commit.
    loadWorld(state);  // completes or clears a cut-off commit
    // With 15 packets dropped and 7 applied, at least 8 must remain in the inbound; more may, when
    // the kill fell between the commit and the clearing of applied packets.
    const long long applied = appliedFromHub(boards);
    EXPECT_EQ(lettersDelivered(boards), applied) << "after the kill of round " << round;
    // Nothing waiting was lost: what is not applied is still in the inbound.
    EXPECT_GE(static_cast<long long>(filesIn(boards.node(kMember).inbound())), (round + 1) * kPerRound - applied);
  }
  boards.leagueOk(kMember, {"toss"});
  EXPECT_EQ(appliedFromHub(boards), kRounds * kPerRound);
  EXPECT_EQ(lettersDelivered(boards), kRounds * kPerRound);
  EXPECT_EQ(filesIn(boards.node(kMember).inbound()), 0u);
}

}  // namespace
}  // namespace realm
