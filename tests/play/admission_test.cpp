#include "play/admission.hpp"

#include <gtest/gtest.h>

#include "platform/files/commit_journal.hpp"
#include "platform/files/typed_file.hpp"
#include "support/directory_snapshot.hpp"
#include "support/fixture.hpp"
#include "world/game_commit.hpp"
#include "world/held_writes.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

using testing::TestGame;

TEST(CallerIdentity, CapitalisesWordByWordAndAppendsTheNumber) {
  struct Case {
    const char* displayName;
    const char* identity;
  };
  const Case cases[] = {
      {"AB-CD E'FG", "Ab-Cd E'Fg #1"},  // hyphen, blank and apostrophe end words
      {"JOHN DOE", "John Doe #1"},
      {"R2D2 MCX", "R2D2 Mcx #1"},      // a digit starts a new word
      {"", " #1"},
      {"[BOB]", "[bob] #1"},            // '[' is above 64, so it begins the word
  };
  for (const Case& c : cases) EXPECT_EQ(callerIdentity(c.displayName), c.identity) << c.displayName;
}

TEST(CallerIdentity, IntendedLowerCaseLettersAreNeverRaised) {
  EXPECT_EQ(callerIdentity("ab cd"), "ab cd #1");
  EXPECT_EQ(callerIdentity("mARY jONES"), "mary jones #1");  // only the capitals after the first fall
}

TEST(IsBarred, MatchesTheWholeIdentityExactly) {
  TestGame t;
  barCaller(t.state, "John Doe #1");
  EXPECT_TRUE(isBarred(t.state, "John Doe #1"));
  EXPECT_FALSE(isBarred(t.state, "john doe #1"));
  EXPECT_FALSE(isBarred(t.state, "John Doe #"));
}

// The file is read a block at a time: a name in a later block counts.
TEST(IsBarred, FindsANameFarIntoALongFile) {
  TestGame t;
  for (int i = 0; i < 600; ++i) barCaller(t.state, "Caller " + std::to_string(i) + " #1");
  EXPECT_TRUE(isBarred(t.state, "Caller 599 #1"));
  EXPECT_TRUE(isBarred(t.state, "Caller 256 #1"));
  EXPECT_FALSE(isBarred(t.state, "Caller 600 #1"));
}

struct Admission : ::testing::Test {
  TestGame t{0};
  bool admit(std::string_view identity, bool barred = false) { return admitCaller(t.game, identity, barred); }
};

// A game begun when the BBS's real name was the identity: the sysop is told,
// and the caller is never given the nation on the strength of it.
TEST_F(Admission, TheSysopIsToldWhenOnlyTheRealNameRulesANation) {
  struct Row {
    const char* what;
    std::string realNameIdentity;
    const char* loginRuler;  // the login identity's nation 2 ruler, or ""
    std::vector<std::string> told;
  };
  const Row kRows[] = {
      {"only the real name rules", "Ann Lee #1", "",
       {"The caller's real name, Ann Lee #1, rules nation 5 NationE; a game begun under real names needs "
        "--identity=real."}},
      {"the login rules a nation too", "Ann Lee #1", "Annie  #1", {}},
      {"no real name apart from the login", "", "", {}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    TestGame game{0};
    game.state.nation(5).setLeaderName("Ann Lee #1");
    if (*row.loginRuler) game.state.nation(2).setLeaderName(row.loginRuler);
    std::vector<std::string> told;
    game.game.realNameIdentity = row.realNameIdentity;
    game.game.tellSysop = [&](const std::string& note) { told.push_back(note); };
    noteRealNameRuler(game.game, "Annie  #1");
    EXPECT_EQ(told, row.told);
    EXPECT_EQ(game.state.playerNation, 0);  // admission alone decides
    EXPECT_EQ(game.terminal.output, "");  // nothing for the caller
  }
}

TEST_F(Admission, ABarredCallerIsRefusedEvenWhenANationCarriesTheName) {
  t.state.nation(4).setLeaderName("John Doe #1");
  EXPECT_FALSE(admit("John Doe #1", true));
  EXPECT_EQ(t.terminal.lines()[0], "You'll have to wait until the next game starts, sorry.");
  EXPECT_EQ(t.state.playerNation, 0);
}

TEST_F(Admission, AReturningRulerGetsTheLastNationCarryingTheName) {
  t.state.nation(4).setLeaderName("John Doe #1");
  t.state.nation(9).setLeaderName("John Doe #1");
  EXPECT_TRUE(admit("John Doe #1"));
  EXPECT_EQ(t.state.playerNation, 9);
  EXPECT_EQ(t.terminal.output, "");
}

TEST_F(Admission, ANewCallerIsOfferedTheFirstLeaderlessNationWithItsRegions) {
  t.state.nation(1).setLeaderName("Ann Smith #1");
  t.state.nation(2).setLeaderName("NOBODY");
  t.terminal.type("y");
  EXPECT_TRUE(admit("John Doe #1"));
  EXPECT_EQ(t.state.playerNation, 3);
  EXPECT_EQ(t.state.nation(3).leaderName(), "John Doe #1");
  EXPECT_EQ(t.terminal.output,
            "{clear}{c15}NationC is leaderless, and controls the following regions:\r{c7}\n\r{c7}\n"
            "{c2}   Region9\r{c7}\n{c2}   Region10\r{c7}\n{c2}   Region11\r{c7}\n{c2}   Region12\r{c7}\n"
            "\r{c7}\n{c7}{c7}Do you wish to take control of it? {c3}Yes\r{c7}\n");
}

TEST_F(Admission, ALeaderlessNationWithoutRegionsIsOfferedWithAnEmptyList) {
  for (int r = 1; r <= 4; ++r) t.state.region(r).setOwner(2);
  t.terminal.type("\r");
  EXPECT_FALSE(admit("John Doe #1"));
  auto lines = t.terminal.lines();
  EXPECT_EQ(lines[0], "NationA is leaderless, and controls the following regions:");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "Do you wish to take control of it? No");
  EXPECT_EQ(lines[4], "Beggars can't be choosers. . . ");
  EXPECT_EQ(t.state.nation(1).leaderName(), "&&&");
}

TEST_F(Admission, WhenEveryNationIsTakenTheCallerIsTurnedAway) {
  for (int n = 1; n <= kNations; ++n) t.state.nation(n).setLeaderName(n == 5 ? "NOBODY" : "Someone #1");
  EXPECT_FALSE(admit("John Doe #1"));
  EXPECT_EQ(t.terminal.lines()[0], "Sorry, all twenty nations are taken.  Try again some other time.");
}

TEST_F(Admission, MendedALongIdentityMatchesTheTwentyFiveCharactersItWasStoredAs) {
  std::string identity = callerIdentity("BARTHOLOMEW FITZWILLIAM-S");  // 28 characters
  ASSERT_EQ(identity.size(), 28u);
  t.terminal.type("y");
  ASSERT_TRUE(admit(identity));
  EXPECT_EQ(t.state.playerNation, 1);
  EXPECT_EQ(t.state.nation(1).leaderName(), "Bartholomew Fitzwilliam-S");

  t.state.playerNation = 0;
  t.terminal.clearRecord();
  EXPECT_TRUE(admit(identity));  // no second offer
  EXPECT_EQ(t.state.playerNation, 1);
  EXPECT_EQ(t.terminal.output, "");
}

TEST(DeliverMessages, ShowsAndFreesTheRecipientsMessagesInFileOrder) {
  TestGame t;
  sendMessage(t.state, "We come in peace.", 3, 1);
  sendMessage(t.state, "Not for you.", 3, 2);
  sendMessage(t.state, "Region1 revolted.", kNoSender, 1);
  deliverMessages(t.game, 1);
  EXPECT_EQ(t.terminal.lines(), (std::vector<std::string>{"Message from NationC:", "We come in peace.", "-----",
                                                          "Region1 revolted.", "-----", ""}));
  auto messages = readMessages(t.state);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].recipient(), 0);
  EXPECT_EQ(messages[1].recipient(), 2);
  EXPECT_EQ(messages[2].recipient(), 0);

  t.terminal.clearRecord();
  deliverMessages(t.game, 1);
  EXPECT_EQ(t.terminal.output, "");
}

// The delivery reads the whole store, so the sends after it start their
// search for a free record past the records it found busy: each still
// takes the first free record, whether sent at once or held by the monthly
// turn, and the store grows only when none is left.
TEST(DeliverMessages, EverySendAfterItTakesTheFirstFreeRecord) {
  TestGame t;
  for (int recipient : {2, 1, 3, 0, 1, 4}) testing::appendRawMessage(t.state, "old", 3, recipient);
  deliverMessages(t.game, 1);  // frees records 1 and 4; record 3 was free
  auto recipients = [&] {
    std::vector<int> found;
    for (const MessageRecord& m : readMessages(t.state)) found.push_back(m.recipient());
    return found;
  };
  sendMessage(t.state, "first", 3, 5);
  EXPECT_EQ(recipients(), (std::vector<int>{2, 5, 3, 0, 0, 4}));
  freeMessage(t.state, 0);
  sendMessage(t.state, "second", 3, 6);
  EXPECT_EQ(recipients(), (std::vector<int>{6, 5, 3, 0, 0, 4}));
  for (int recipient : {7, 8, 9}) sendMessage(t.state, "held", 3, recipient);
  EXPECT_EQ(recipients(), (std::vector<int>{6, 5, 3, 7, 8, 4, 9}));
  saveWorld(t.state);
  EXPECT_EQ(recipients(), (std::vector<int>{6, 5, 3, 7, 8, 4, 9}));
  sendMessage(t.state, "last", 3, 10);
  EXPECT_EQ(recipients(), (std::vector<int>{6, 5, 3, 7, 8, 4, 9, 10}));
}

// A ruler with more messages waiting than a visit holds: the delivery saves
// the frees as it goes, and holds no more than the bound.
TEST(DeliverMessages, AStoreOfMoreMessagesThanAVisitHoldsIsFreedInSaves) {
  TestGame t;
  const int waiting = static_cast<int>(kMostHeldBytes / MessageRecord::kSize) + 10;
  for (int i = 0; i < waiting; ++i) testing::appendRawMessage(t.state, "old", 3, 1);
  testing::appendRawMessage(t.state, "for B", 3, 2);
  EXPECT_EQ(deliverMessages(t.game, 1), waiting);
  EXPECT_LE(heldRecordBytes(t.state.held), kMostHeldBytes);
  GameState onDisk;
  onDisk.directory = t.dir.path();
  const std::size_t left = messagesWaitingFor(onDisk, 1).size();
  EXPECT_GT(left, 0u);
  EXPECT_LT(left, 20u);
  EXPECT_TRUE(messagesWaitingFor(t.state, 1).empty());
  saveWorld(t.state);
  EXPECT_TRUE(messagesWaitingFor(onDisk, 1).empty());
  EXPECT_EQ(messagesWaitingFor(onDisk, 2).size(), 1u);
}

// The frees of a delivery reach the store through the save's journal as
// byte ranges: a thousand neighbouring records freed are one write of them
// all, not one change per record.
TEST(DeliverMessages, NeighbouringFreesAreOneWriteInTheSavesJournal) {
  TestGame t;
  testing::appendRawMessage(t.state, "for B", 3, 2);
  for (int i = 0; i < 1000; ++i) testing::appendRawMessage(t.state, "old", 3, 1);
  testing::appendRawMessage(t.state, "for B", 3, 2);
  ASSERT_EQ(deliverMessages(t.game, 1), 1000);
  saveWorld(t.state);
  const std::string journal = testing::fileText(t.state.file(kJournalFile));
  const std::optional<std::vector<JournalChange>> changes =
      decodeJournal({reinterpret_cast<const std::uint8_t*>(journal.data()), journal.size()}, kGameFiles, "journal");
  ASSERT_TRUE(changes);
  std::vector<const JournalChange*> messageWrites;
  for (const JournalChange& change : *changes)
    if (change.name == kMessagesFile) messageWrites.push_back(&change);
  ASSERT_EQ(messageWrites.size(), 1u);
  EXPECT_EQ(messageWrites[0]->offset, static_cast<long long>(MessageRecord::kSize));
  EXPECT_EQ(messageWrites[0]->bytes.size(), 1000 * MessageRecord::kSize);
  GameState onDisk;
  onDisk.directory = t.dir.path();
  EXPECT_TRUE(messagesWaitingFor(onDisk, 1).empty());
  EXPECT_EQ(messagesWaitingFor(onDisk, 2).size(), 2u);
}

// The journal's writes to the message store after the last save.
std::vector<JournalChange> messageStoreWrites(const GameState& state) {
  const std::string journal = testing::fileText(state.file(kJournalFile));
  const std::optional<std::vector<JournalChange>> changes =
      decodeJournal({reinterpret_cast<const std::uint8_t*>(journal.data()), journal.size()}, kGameFiles, "journal");
  std::vector<JournalChange> writes;
  for (const JournalChange& change : changes.value())
    if (change.name == kMessagesFile) writes.push_back(change);
  return writes;
}

// Frees close together are one write too: the records between them are
// written back with every byte they hold, while they take no more than the
// frees; frees far apart are a write each.
TEST(DeliverMessages, FreesCloseTogetherAreOneWriteAndTheRecordsBetweenKeepTheirBytes) {
  const struct {
    int spacing;  // one record in `spacing` is for nation 1
    std::size_t writes;
  } kCases[] = {
      {2, 1u},    // one record between frees: all of them one write
      {3, 100u},  // two between: a write for each two frees, the journal no more than twice the frees
      {6, 200u},  // five between: too far apart
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.spacing);
    TestGame t;
    for (int i = 0; i < 200 * c.spacing; ++i)
      testing::appendRawMessage(t.state, "message " + std::to_string(i), 3, i % c.spacing == 0 ? 1 : 2);
    const std::string before = testing::fileText(t.state.file(kMessagesFile));
    ASSERT_EQ(deliverMessages(t.game, 1), 200);
    saveWorld(t.state);
    EXPECT_EQ(messageStoreWrites(t.state).size(), c.writes);
    const std::string after = testing::fileText(t.state.file(kMessagesFile));
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size() / MessageRecord::kSize; ++i) {
      if (i % static_cast<std::size_t>(c.spacing) == 0) continue;
      ASSERT_EQ(after.substr(i * MessageRecord::kSize, MessageRecord::kSize),
                before.substr(i * MessageRecord::kSize, MessageRecord::kSize))
          << i;
    }
    GameState onDisk;
    onDisk.directory = t.dir.path();
    EXPECT_TRUE(messagesWaitingFor(onDisk, 1).empty());
    EXPECT_EQ(messagesWaitingFor(onDisk, 2).size(), 200u * static_cast<std::size_t>(c.spacing - 1));
  }
}

// The senders at the edges of the nations: 1 and 20 are named, while 0 and
// 21 (the sender of the game's own notices) read as notices.
TEST(DeliverMessages, OnlyTheNationsOneToTwentyAreNamedAsSenders) {
  const struct {
    int sender;
    std::vector<std::string> lines;
  } kCases[] = {
      {0, {"Sent", "-----", ""}},                            // below the first nation
      {1, {"Message from NationA:", "Sent", "-----", ""}},   // the first nation
      {20, {"Message from NationT:", "Sent", "-----", ""}},  // the last nation
      {kNoSender, {"Sent", "-----", ""}},                    // 21, the first beyond them
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sender);
    TestGame t;
    testing::appendRawMessage(t.state, "Sent", c.sender, 1);
    deliverMessages(t.game, 1);
    EXPECT_EQ(t.terminal.lines(), c.lines);
  }
}

TEST(DeliverMessages, MendedAMessageFromNoNationIsANoticeAndOneForNoNationIsLeftAlone) {
  TestGame t;
  testing::appendRawMessage(t.state, "From nation 0", 0, 1);
  testing::appendRawMessage(t.state, "For nation 25", 3, 25);
  testing::appendRawMessage(t.state, "From NationC", 3, 1);
  testing::appendRawMessage(t.state, "For nation -1", 22, -1);
  testing::appendRawMessage(t.state, "From nation 22", 22, 1);
  const std::string before = testing::fileText(t.state.file(kMessagesFile));
  deliverMessages(t.game, 1);
  EXPECT_EQ(t.terminal.lines(), (std::vector<std::string>{"From nation 0", "-----", "Message from NationC:",
                                                          "From NationC", "-----", "From nation 22", "-----", ""}));
  // The three delivered records are free; the other two keep every byte.
  const std::string after = testing::fileText(t.state.file(kMessagesFile));
  ASSERT_EQ(after.size(), before.size());
  auto record = [](const std::string& bytes, std::size_t i) {
    return bytes.substr(i * MessageRecord::kSize, MessageRecord::kSize);
  };
  for (std::size_t i : {1u, 3u}) EXPECT_EQ(record(after, i), record(before, i)) << i;
  std::vector<MessageRecord> messages = readMessages(t.state);
  for (std::size_t i : {0u, 2u, 4u}) EXPECT_EQ(messages[i].recipient(), kFreeRecord) << i;
}

}  // namespace
}  // namespace realm
