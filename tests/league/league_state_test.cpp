// LEAGUE.DAT and the outbox: what is written is always what the readers
// take, at the limits' very edge, and a full outbox refuses the next packet
// instead of making a file nothing reads.

#include <gtest/gtest.h>

#include "league/sample_league.hpp"
#include "league/league_files.hpp"
#include "league/league_state.hpp"
#include "league/world_report.hpp"
#include "platform/files/typed_file.hpp"
#include "support/fixture.hpp"
#include "world/game_commit.hpp"

namespace realm::league {
namespace {

using testing::twoWorlds;

const Letter kLetter{.fromNation = 3, .fromName = "Caldoria", .toWorld = "ONE", .toNation = 1, .text = "Peace?"};
constexpr const char* kToday = "2027-01-04";

// The body queueLetter makes of kLetter as packet `sequence`.
std::string letterBody(long long sequence) {
  return bodyText(PacketBody{.league = "ATLAS", .world = "TWO", .sequence = sequence, .date = kToday, .report = {},
                             .letters = {kLetter}});
}

// An outbox of one waiting packet (blanks) whose text, once the letter
// packet is added, is `size` bytes long.
Outbox outboxMaking(std::size_t size) {
  Outbox outbox{.next = 5, .pending = {""}};
  Outbox with = outbox;
  with.pending.push_back(letterBody(5));
  const std::size_t bare = outboxText(with).size();
  outbox.pending[0].assign(size - bare, ' ');
  return outbox;
}

// A game directory whose outbox, with kLetter added as its next packet,
// would be `size` bytes long.
struct OutboxGame {
  testing::TempDir dir;
  GameState state;
  explicit OutboxGame(std::size_t size) {
    state.directory = dir.path();
    testing::makeFixtureWorld(state);
    const std::string text = outboxText(outboxMaking(size));
    replaceFileAtomically(state.file(kLeagueOutboxFile), {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  }
};

// At the edge itself: the outbox is written up to its last byte, which its
// reader takes, and not one byte more.
TEST(Outbox, ItIsWrittenToItsLastByteAndNoFurther) {
  Outbox outbox = outboxMaking(kMaxOutboxBytes);
  outbox.pending.push_back(letterBody(5));
  const std::optional<std::string> text = outboxTextWithinLimits(outbox);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->size(), kMaxOutboxBytes);
  EXPECT_LE(text->size(), kMaxOutboxReadBytes);
  outbox.pending[0] += ' ';
  EXPECT_FALSE(outboxTextWithinLimits(outbox));
  // Many small packets: the reader's count of values is the bound.
  Outbox many{.next = 1, .pending = std::vector<std::string>(kMaxOutboxPackets + 1, "{}")};
  EXPECT_FALSE(outboxTextWithinLimits(many));
  many.pending.pop_back();
  EXPECT_EQ(parseOutbox(*outboxTextWithinLimits(many), kLeagueOutboxFile).pending.size(), kMaxOutboxPackets);
}

TEST(Outbox, APacketOneByteTooLargeIsRefusedAndNothingChanges) {
  OutboxGame game(kMaxOutboxBytes + 1);
  try {
    queueLetter(game.state, twoWorlds(), kLetter, kToday);
    ADD_FAILURE() << "a letter was queued past the outbox's limit";
  } catch (const LeagueFileError& error) {
    EXPECT_STREQ(error.what(),
                 "LEAGUE.OUT: full: 1 packet(s) wait to be sent, and the next would take it past 33554432 bytes; "
                 "`realmholds-league send` hands them to the mailer");
  }
  // A report, larger than the letter, neither: the outbox and the league
  // state stay as they were, and the next packet keeps its number.
  EXPECT_THROW(queueWorldReport(game.state, twoWorlds(), {"A headline."}, kToday), LeagueFileError);
  EXPECT_TRUE(game.state.wholeFiles.empty());
}

// An earlier version queued one packet past the limit and then could read
// its outbox no more; send still takes such an outbox and empties it.
TEST(Outbox, AnOutboxWrittenOnePacketPastTheLimitStillReads) {
  testing::TempDir dir;
  GameState state;
  state.directory = dir.path();
  Outbox old{.next = 9, .pending = {std::string(kMaxOutboxBytes, ' '), std::string(kMaxPacketBytes, 'x')}};
  const std::string text = outboxText(old);
  ASSERT_GT(text.size(), kMaxOutboxBytes);
  replaceFileAtomically(state.file(kLeagueOutboxFile), {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  EXPECT_EQ(pendingOutbox(state).pending, old.pending);
}

// As many worlds as the file keeps (a roster of 500 and those it dropped),
// each with its letters of the day counted: written, and read back the same.
TEST(LeagueStateFile, SixHundredWorldsAreWrittenAndReadBack) {
  ASSERT_EQ(kMaxStateWorlds, 600u);
  LeagueState state;
  for (int i = 0; i < 600; ++i) {
    WorldEntry& entry = state.worlds["W" + std::to_string(i)];
    entry.sequence = i + 1;
    entry.letterDay = *dayNumber(kToday);
    entry.lettersThatDay = 7;
  }
  const LeagueState read = parseLeagueState(leagueStateText(state), kLeagueStateFile);
  ASSERT_EQ(read.worlds.size(), 600u);
  EXPECT_EQ(read.worlds.at("W599").sequence, 600);
  EXPECT_EQ(read.worlds.at("W599").letterDay, *dayNumber(kToday));
  EXPECT_EQ(read.worlds.at("W599").lettersThatDay, 7);
  // One more is never written: its reader would refuse the file.
  state.worlds["W600"];
  EXPECT_THROW(leagueStateText(state), LeagueFileError);
}

// The report that takes most room in the file: a whole packet's bytes,
// each of which the file writes as two. As many as the file keeps fit.
TEST(LeagueStateFile, AsManyOfTheLargestReportsAsTheFileKeepsFitTheLimit) {
  std::string body = R"({"league":"ATLAS","world":"ONE","sequence":1000000000000,"date":"2026-12-26",)"
                     R"("report":{"month":12,"year":65535,"nations":[],"headlines":[""])"
                     "}}";
  const std::size_t quotes = (kMaxPacketBytes - body.size()) / 2;
  std::string escaped;
  for (std::size_t i = 0; i < quotes; ++i) escaped += "\\\"";
  body.insert(body.find("[\"\"]") + 2, escaped);
  ASSERT_GE(body.size(), kMaxPacketBytes - 1);
  ASSERT_LE(body.size(), kMaxPacketBytes);
  ASSERT_NO_THROW(parseBody(body, "largest"));
  LeagueState one;
  WorldEntry& entry = one.worlds["WORLD123"];
  entry.sequence = 1'000'000'000'000LL;
  entry.reportText = body;
  entry.letterDay = *dayNumber("9999-12-31");
  entry.lettersThatDay = 1'000'000'000LL;
  const std::size_t entryBytes = leagueStateText(one).size();
  EXPECT_LE(kMaxStateWorlds * entryBytes, kMaxStateBytes);
}

}  // namespace
}  // namespace realm::league
