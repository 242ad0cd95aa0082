/*
 * Exercises the message, barred-caller and news stores against real files in a temporary
 * directory. A write is first held in the GameState and reaches its file when saveWorld runs.
 * Reading messages through the same state shows the held writes, while a second GameState on the
 * same directory shows only what was saved. Tests that compare raw file contents therefore call
 * saveWorld first, and those that provoke a failed save replace state.held before going on.
 */
#include "world/side_stores.hpp"

#include <gtest/gtest.h>

#include "platform/files/runtime_error.hpp"
#include "platform/files/typed_file.hpp"
#include "support/fixture.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

using testing::newsLines;
const std::string kHeading{kYearHeading};

// Each test gets its own directory and world. The directory is set before the game files are
// written, because state.file() paths depend on it.
struct SideStores : ::testing::Test {
  testing::TempDir dir;
  GameState state;
  void SetUp() override {
    state.directory = dir.path();
    testing::makeFixtureWorld(state);
    testing::writeGameFiles(state);
  }
  // The store as the held writes leave it.
  long messageCount() const { return static_cast<long>(readMessages(state).size()); }
  // The store on disk, as the next visit reads it.
  std::vector<MessageRecord> savedMessages() const {
    // A new GameState carries no held writes, so the read can only come from the file.
    GameState next;
    next.directory = state.directory;
    return readMessages(next);
  }
};

TEST_F(SideStores, ASendToAnEmptyStoreMakesOneRecord) {
  sendMessage(state, "Hello there", 3, 7);
  auto messages = readMessages(state);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text(), "Hello there");
  EXPECT_EQ(messages[0].sender(), 3);
  EXPECT_EQ(messages[0].recipient(), 7);
}

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  // With a record size of 1, each record is a single byte of the file.
  for (const auto& record : readAllRecords(path, 1)) bytes.push_back(record[0]);
  return bytes;
}

// A string[160] record image of the text with zeros behind it, then `tail`.
std::vector<std::uint8_t> image(std::string_view text, std::vector<std::uint8_t> tail = {}) {
  // One length byte plus 160 characters makes 161, so text may be at most 160 long. "Hi" gives 2,
  // 'H', 'i' and then 158 zeros.
  std::vector<std::uint8_t> bytes(161, 0);
  bytes[0] = static_cast<std::uint8_t>(text.size());
  std::copy(text.begin(), text.end(), bytes.begin() + 1);
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

TEST_F(SideStores, EachStoreOnAnEmptyFileWritesExactlyOneRecordImage) {
  sendMessage(state, "Hi", 3, 7);
  saveWorld(state);
  // The tail is sender 3 and recipient 7, each as two bytes with the low byte first, so the whole
  // file is 161 + 4 = 165 bytes.
  EXPECT_EQ(fileBytes(state.file(kMessagesFile)), image("Hi", {3, 0, 7, 0}));
  barCaller(state, "John Doe #1");
  saveWorld(state);
  EXPECT_EQ(fileBytes(state.file(kTrashcanFile)), image("John Doe #1"));
  // With the fixture's paper gone, the month heading becomes the first record and the file holds
  // just "DEC" and "x".
  std::filesystem::remove(state.file(kThisYearFile));
  startNewsMonth(state, 12);
  writeNews(state, "x");
  saveWorld(state);
  std::vector<std::uint8_t> news = image("DEC");
  std::vector<std::uint8_t> line = image("x");
  news.insert(news.end(), line.begin(), line.end());
  EXPECT_EQ(fileBytes(state.file(kThisYearFile)), news);
}

TEST_F(SideStores, SendsReuseTheFirstFreeRecordAndGrowOnlyWhenNoneIsLeft) {
  sendMessage(state, "one", 1, 2);
  sendMessage(state, "two", 1, 3);
  sendMessage(state, "three", 21, 4);
  EXPECT_EQ(messageCount(), 3);

  // Records are numbered from 0, so this frees "three", and "four" takes its place without growing
  // the store.
  freeMessage(state, 2);  // the last record
  sendMessage(state, "four", 5, 6);
  EXPECT_EQ(messageCount(), 3);
  EXPECT_EQ(readMessages(state)[2].text(), "four");

  freeMessage(state, 0);
  freeMessage(state, 1);
  // Records 0 and 1 are both free here. The lower one is taken, and record 1 keeps recipient 0,
  // the mark of a free record.
  sendMessage(state, "five", 5, 6);
  auto messages = readMessages(state);
  EXPECT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].text(), "five");
  EXPECT_EQ(messages[1].recipient(), 0);
  // The sends are still held, so the file differs until saveWorld runs.
  EXPECT_NE(savedMessages(), messages);
  saveWorld(state);
  EXPECT_EQ(savedMessages(), messages);

  // "six" fills record 1, the last free one, so "seven" has to grow the store from 3 records to 4.
  sendMessage(state, "six", 5, 6);
  sendMessage(state, "seven", 5, 6);
  EXPECT_EQ(messageCount(), 4);
}

TEST_F(SideStores, AMissingStoreStopsItsWriterOrTheSaveWithErrorTwoAndIsNotMade) {
  struct Case {
    const char* file;
    void (*write)(GameState&);
  };
  const Case cases[] = {
      {kMessagesFile, [](GameState& s) { sendMessage(s, "lost", 1, 2); }},
      {kTrashcanFile, [](GameState& s) { barCaller(s, "John Doe #1"); }},
      {kThisYearFile, [](GameState& s) { writeNews(s, "nobody reads this"); }},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(state.file(c.file));
    // Drops whatever the previous case left held, since its file is still missing and could stop
    // this case's save instead.
    state.held = HeldWrites{};
    // The error may come from the writer or from the save, so both stand inside the try.
    try {
      c.write(state);
      saveWorld(state);
      ADD_FAILURE() << c.file << " missing must stop the program";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), 2) << c.file;
      EXPECT_EQ(error.where(), c.file);
    }
    EXPECT_FALSE(std::filesystem::exists(state.file(c.file))) << c.file;
  }
}

TEST_F(SideStores, ABarredCallerIsAppended) {
  barCaller(state, "John Doe #1");
  barCaller(state, "Ann Smith #1");
  saveWorld(state);
  auto records = readAllRecords(state.file(kTrashcanFile), TrashcanRecord::kSize);
  ASSERT_EQ(records.size(), 2u);
  TrashcanRecord last;
  std::copy(records[1].begin(), records[1].end(), last.bytes().begin());
  EXPECT_EQ(last.callerName(), "Ann Smith #1");
}

TEST_F(SideStores, NewsIsAppendedAsWritten) {
  writeNews(state, "NationA declared war on NationB");
  // No save comes before this read, yet the new line is expected behind the two the fixture's
  // paper starts with.
  EXPECT_EQ(newsLines(state), (std::vector<std::string>{kHeading, "JAN", "NationA declared war on NationB"}));
}

TEST_F(SideStores, AMissingNewsFileStopsTheSaveOfNewsButStartNewsMonthCreatesIt) {
  std::filesystem::remove(state.file(kThisYearFile));
  writeNews(state, "nobody reads this");
  EXPECT_THROW(saveWorld(state), RuntimeError);
  // Discards the line that could not be saved, so that the new paper holds its month heading
  // alone.
  state.held = HeldWrites{};
  startNewsMonth(state, 5);
  EXPECT_EQ(newsLines(state), std::vector<std::string>{"MAY"});
  saveWorld(state);
  EXPECT_EQ(newsLines(state), std::vector<std::string>{"MAY"});
}

TEST_F(SideStores, TheYearRollsOverAfterMonthThirteen) {
  writeNews(state, "old news");
  startNewsMonth(state, 13);
  // Month 13 adds no heading: the three lines are the year heading, "JAN" and "old news".
  EXPECT_EQ(newsLines(state).size(), 3u);
  startNewsYear(state);
  EXPECT_EQ(newsLines(state, kLastYearFile), (std::vector<std::string>{kHeading, "JAN", "old news"}));
  EXPECT_EQ(newsLines(state), (std::vector<std::string>{kHeading, "JAN"}));

  writeNews(state, "newer news");
  startNewsYear(state);  // replaces last year's paper
  EXPECT_EQ(newsLines(state, kLastYearFile), (std::vector<std::string>{kHeading, "JAN", "newer news"}));
  // Saving must leave both papers reading just as they did while the changes were held.
  saveWorld(state);
  EXPECT_EQ(newsLines(state, kLastYearFile), (std::vector<std::string>{kHeading, "JAN", "newer news"}));
  EXPECT_EQ(newsLines(state), (std::vector<std::string>{kHeading, "JAN"}));
}

TEST_F(SideStores, MendedAMissingLastYearReadsAsAnEmptyPaper) {
  EXPECT_TRUE(newsLines(state, kLastYearFile).empty());
}

// Mended: one waiting message from or to no nation anywhere in the store
// stopped every reader of it with run-time error 100.
TEST_F(SideStores, MendedAMessageFromNoNationReadsAsANoticeAndOneForNoNationWaitsForNone) {
  testing::appendRawMessage(state, "ok", 21, 2);
  testing::appendRawMessage(state, "from nation 0", 0, 2);
  testing::appendRawMessage(state, "from nation 22", 22, 2);
  testing::appendRawMessage(state, "for nation 21", 3, 21);
  testing::appendRawMessage(state, "for nation -1", -4, -1);
  testing::appendRawMessage(state, "from nation 3", 3, 2);
  std::vector<MessageRecord> all = readMessages(state);
  ASSERT_EQ(all.size(), 6u);
  // Raw senders 0 and 22 read back as 21, but -4 stays as stored in the record addressed to -1.
  const int senders[] = {21, 21, 21, 3, -4, 3};
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].sender(), senders[i]) << i;
  EXPECT_EQ(all[3].recipient(), 21);
  std::vector<MessageRecord> waiting = messagesWaitingFor(state, 2);
  // Records 0, 1, 2 and 5 are addressed to nation 2, so waiting[3] is the last record appended.
  ASSERT_EQ(waiting.size(), 4u);
  EXPECT_EQ(waiting[1].text(), "from nation 0");
  EXPECT_EQ(waiting[1].sender(), kNoSender);
  EXPECT_EQ(waiting[3].sender(), 3);
  for (int n = 0; n <= kNations; ++n)
    for (const MessageRecord& m : messagesWaitingFor(state, n)) EXPECT_NE(m.text().substr(0, 9), "for natio") << n;
}

TEST_F(SideStores, TheNewsOfAMonthAreTheLinesAfterItsHeading) {
  writeNews(state, "a January story");
  startNewsMonth(state, 2);
  writeNews(state, "a February story");
  // Only the requested month's own heading is left out. Reading runs on to the end of the paper,
  // so January also yields "FEB" and its story.
  EXPECT_EQ(readNewsFromMonth(state, kThisYearFile, 1),
            (std::vector<std::string>{"a January story", "FEB", "a February story"}));
  EXPECT_EQ(readNewsFromMonth(state, kThisYearFile, 2), std::vector<std::string>{"a February story"});
  // A month whose heading is not in the paper yields nothing, and neither does month 0.
  EXPECT_TRUE(readNewsFromMonth(state, kThisYearFile, 3).empty());
  EXPECT_TRUE(readNewsFromMonth(state, kThisYearFile, 0).empty());
  EXPECT_TRUE(readNewsFromMonth(state, kLastYearFile, 1).empty());
}

// True while this process holds the file open.
bool heldOpen(const std::filesystem::path& path) {
  // On Linux each entry here is a symbolic link to an open file. The link target must equal the
  // path exactly, and a link that cannot be read counts as no match.
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(fd.path(), error) == path) return true;
  }
  return false;
}

TEST_F(SideStores, AMonthOfALongPaperIsVisitedBlockByBlockWithTheFileClosed) {
  for (int i = 0; i < 300; ++i) writeNews(state, "old " + std::to_string(i));
  startNewsMonth(state, 2);
  for (int i = 0; i < 600; ++i) writeNews(state, "new " + std::to_string(i));
  saveWorld(state);
  int seen = 0;
  bool open = false;
  forEachNewsLineFromMonth(state, kThisYearFile, 2, [&](const std::string& line) {
    // The running count doubles as the expected number, so a skipped, repeated or misplaced line
    // fails, as does any of the 300 "old" ones.
    EXPECT_EQ(line, "new " + std::to_string(seen));
    ++seen;
    // Checked inside the callback, because a file kept open during the visit could already be
    // closed once the call returns.
    open = open || heldOpen(state.file(kThisYearFile));
  });
  EXPECT_EQ(seen, 600);
  EXPECT_FALSE(open);
  TypedFile file = TypedFile::openExisting(state.file(kThisYearFile), NewsLine::kSize);
  EXPECT_TRUE(heldOpen(state.file(kThisYearFile)));  // what the check would see
}

}  // namespace
}  // namespace realm
