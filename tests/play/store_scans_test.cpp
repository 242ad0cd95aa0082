// The reads through the message store and the barred-names file look for
// the caller between blocks: a caller who hangs up while a long store is
// read ends the visit there, as a hang-up at a prompt does, and the store
// is read no further.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "play/admission.hpp"
#include "platform/files/runtime_error.hpp"
#include "support/directory_snapshot.hpp"
#include "support/fixture.hpp"
#include "world/side_stores.hpp"

namespace realm {
namespace {

using testing::TestGame;

// A store of `records` records: free (all zero, a sparse file) or, when
// `busy`, each waiting for no nation.
void makeStore(const std::filesystem::path& path, std::size_t recordSize, long records, bool busy) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).close();
  if (!busy) {
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(records) * recordSize);
    return;
  }
  MessageRecord waiting;
  waiting.setRecipient(25);
  std::ofstream out(path, std::ios::binary);
  for (long i = 0; i < records; ++i)
    out.write(reinterpret_cast<const char*>(waiting.bytes().data()), MessageRecord::kSize);
}

TEST(StoreScans, ACallerWhoHangsUpStopsEveryReadOfALongStoreAtTheNextBlock) {
  struct Row {
    const char* what;
    const char* store;
    std::size_t recordSize;
    bool busy;
    std::function<void(TestGame&)> read;
  };
  const Row kRows[] = {
      {"message delivery", kMessagesFile, MessageRecord::kSize, false,
       [](TestGame& t) { deliverMessages(t.game, 1); }},
      {"the barred-names check", kTrashcanFile, TrashcanRecord::kSize, false,
       [](TestGame& t) { isBarred(t.state, "Mary Jones #1"); }},
      {"interception", kMessagesFile, MessageRecord::kSize, false,
       [](TestGame& t) { forEachMessageFor(t.state, 2, [](const MessageRecord&) {}); }},
      {"the search for a free record", kMessagesFile, MessageRecord::kSize, true,
       [](TestGame& t) { sendMessage(t.state, "Hello", 1, 2); }},
  };
  // 40 blocks' worth: a read through would take them all.
  constexpr long kRecords = 256 * 40;
  constexpr int kBlocksBeforeTheHangUp = 3;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    TestGame t;
    t.state.endIfCallerGone = [&t] { t.terminal.endIfCallerGone(); };
    t.state.messagesBusyBelow = 0;
    const std::filesystem::path store = t.state.file(row.store);
    makeStore(store, row.recordSize, kRecords, row.busy);
    const std::string before = testing::fileText(store);
    t.terminal.hangUpAfterChecks = kBlocksBeforeTheHangUp;
    try {
      row.read(t);
      ADD_FAILURE() << "the read went on after the hang-up";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.how(), "carrier lost");
    }
    // The look before each block: three blocks read, the fourth not.
    EXPECT_EQ(t.terminal.callerChecks, kBlocksBeforeTheHangUp + 1);
    EXPECT_EQ(testing::fileText(store), before);
  }
}

}  // namespace
}  // namespace realm
