// A FIFO where a game file belongs is a missing file: the run-time error 2
// naming the file, or, for the old newspaper, an empty paper. Each
// operation runs in a forked child, so one that would wait on the FIFO
// fails its case instead of hanging the test.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/files/runtime_error.hpp"
#include "support/fixture.hpp"
#include "support/child_process.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

// What the child reports: the run-time error's code, or one of these.
constexpr int kNoError = 0;
constexpr int kEmptyPaper = 200;
constexpr int kSomethingRead = 201;
constexpr int kElsewhere = 202;  // the error named another file

TEST(FifoInsteadOfAGameFile, IsAMissingFile) {
  struct Row {
    const char* file;
    void (*operation)(GameState&);
    int result;
  };
  const Row kRows[] = {
      {kNationsFile, [](GameState& s) { loadWorld(s); }, ENOENT},
      {kRegionsFile, [](GameState& s) { loadWorld(s); }, ENOENT},
      {kWorldFile, [](GameState& s) { loadWorld(s); }, ENOENT},
      {kMessagesFile, [](GameState& s) { sendMessage(s, "Hello", 3, 7); saveWorld(s); }, ENOENT},
      {kMessagesFile, [](GameState& s) { readMessages(s); }, ENOENT},
      {kMessagesFile, [](GameState& s) { freeMessage(s, 0); saveWorld(s); }, ENOENT},
      {kTrashcanFile, [](GameState& s) { barCaller(s, "John Doe #1"); saveWorld(s); }, ENOENT},
      {kThisYearFile, [](GameState& s) { writeNews(s, "News"); saveWorld(s); }, ENOENT},
      {kThisYearFile, [](GameState& s) { readNewsFile(s, kThisYearFile); }, ENOENT},
      // A missing THISYEAR.RLM is made at a new month, but not in a FIFO's place.
      {kThisYearFile, [](GameState& s) { startNewsMonth(s, 3); saveWorld(s); }, ENOENT},
      {kLastYearFile,
       [](GameState& s) {
         if (!readNewsFile(s, kLastYearFile).empty()) throw RuntimeError(kSomethingRead, kLastYearFile);
         throw RuntimeError(kEmptyPaper, kLastYearFile);
       },
       kEmptyPaper},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.file);
    testing::TempDir dir;
    GameState state;
    state.directory = dir.path();
    testing::makeFixtureWorld(state);
    testing::writeGameFiles(state);
    std::filesystem::remove(state.file(row.file));
    ASSERT_EQ(mkfifo(state.file(row.file).c_str(), 0644), 0);
    testing::ChildEnd end = testing::runInChild(
        [&] {
          try {
            row.operation(state);
            return kNoError;
          } catch (const RuntimeError& error) {
            return error.where() == row.file ? error.code() : kElsewhere;
          }
        },
        5000);
    EXPECT_TRUE(end.exitedWith(row.result)) << testing::describe(end);
    EXPECT_TRUE(std::filesystem::is_fifo(state.file(row.file)));
  }
}

}  // namespace
}  // namespace realm
