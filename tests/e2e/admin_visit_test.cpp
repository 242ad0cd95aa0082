// The sysop's game-keeping commands on a game a caller plays: refused while
// the visit lasts, each one commit once it has ended, and the game plays on
// as they left it.
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>


#include "support/directory_snapshot.hpp"
#include "support/fixture.hpp"
#include "support/game_snapshot.hpp"
#include "visit_steps.hpp"
#include "world/game_commit.hpp"

namespace realm {
namespace {

using e2e::Connection;
using e2e::DoorVisit;
using testing::DirectorySnapshot;
using testing::snapshotDirectory;

// The program and the directory come first, then the words of the command as separate arguments,
// so {"unbar", "bo", "dee"} gives the name as two arguments, as a shell would.
testing::ProgramRun runAdmin(const std::filesystem::path& dir, const std::vector<std::string>& words) {
  std::vector<std::string> arguments{e2e::kAdminProgram, dir.string()};
  arguments.insert(arguments.end(), words.begin(), words.end());
  return testing::runProgram(arguments);
}

// Counts the commits made in a directory: each makes its journal once.
class CommitCounter {
 public:
  // Non-blocking, so that commitsMade() comes back when no event is queued instead of waiting for
  // the next one; close-on-exec, so the programs the test starts don't inherit the descriptor.
  explicit CommitCounter(const std::filesystem::path& dir) : watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (watch_ >= 0) inotify_add_watch(watch_, dir.c_str(), IN_CLOSE_WRITE);
  }
  ~CommitCounter() {
    if (watch_ >= 0) ::close(watch_);
  }
  // The destructor closes the descriptor, so a copy would close the same number twice.
  CommitCounter(const CommitCounter&) = delete;
  CommitCounter& operator=(const CommitCounter&) = delete;
  bool watching() const { return watch_ >= 0; }
  // The commits since the last call: the journal written and closed (the
  // events of a program that has ended are all queued). A load that finds
  // the journal settled only reads it.
  int commitsMade() {
    int commits = 0;
    alignas(inotify_event) char buffer[4096];
    // With the queue empty, read() fails with EAGAIN and returns -1, which ends the loop; a call
    // with nothing to report gives 0.
    for (ssize_t n; (n = ::read(watch_, buffer, sizeof buffer)) > 0;) {
      // One read can return several events, each a fixed header and then len bytes of name. The
      // step must cover both: with a 16-byte header and len 16, the next event starts 32 bytes on.
      // The name is padded with null bytes, so it is compared as a C string and not by len.
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len > 0 && std::string(event->name) == kJournalFile) ++commits;
        at += sizeof(inotify_event) + event->len;
      }
    }
    return commits;
  }

 private:
  int watch_;
};

// The game's files but the visit log, which every run of the door adds to.
DirectorySnapshot gameWithoutLog(const std::filesystem::path& dir) {
  DirectorySnapshot files = snapshotDirectory(dir);
  files.erase("REALMHLD.LOG");
  return files;
}

// The steps build on each other: the nation freed and the caller unbarred in the middle are what
// the second visit needs to get its offer at the end.
TEST(AdminCommands, RefusedDuringAVisitThenOneCommitEachAndTheGamePlaysOn) {
  testing::TempDir game;
  const std::filesystem::path dir = game.path();
  e2e::prepareGame(dir);
  // Three nations ruled, Mary Jones's the second; Bo Dee abdicated once.
  {
    GameState state;
    state.directory = dir;
    loadWorld(state);
    state.nation(1).setLeaderName("Ann Lee #1");
    state.nation(2).setLeaderName("Mary Jones #1");
    state.nation(3).setLeaderName("Sam Hill #1");
    saveWorld(state);
    barCaller(state, "Bo Dee #1");
    saveWorld(state);
  }
  // Read from the saved files by a fresh load before any visit, so the offer made to Bo Dee later
  // can be checked against the name of nation 2.
  const std::string freedNation = [&] {
    GameState state;
    state.directory = dir;
    loadWorld(state);
    return state.nation(2).nationName();
  }();

  {
    // Mary Jones plays her nation and waits at the department menu.
    DoorVisit visit = e2e::startDoor(dir);
    Connection& mary = visit.caller();
    ASSERT_TRUE(mary.waitFor("(-*-)") && mary.type("x")) << visit.describe();
    ASSERT_TRUE(mary.waitFor("W,?] ")) << visit.describe();
    // Taken once the menu shows, so whatever the start of the visit wrote is already in it and a
    // difference can only come from the refused commands.
    const DirectorySnapshot during = gameWithoutLog(dir);
    // The first element spells out its type because the list's element type is deduced from it;
    // the bare braces after it convert to that type. "barred" only reads, yet it is refused like
    // the two that write.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"free", "2"}, {"unbar", "bo", "dee"}, {"barred"}}) {
      SCOPED_TRACE(words.front());
      const testing::ProgramRun run = runAdmin(dir, words);
      EXPECT_EQ(run.status, 4) << testing::describe(run);
      EXPECT_EQ(run.output, "");
      EXPECT_NE(run.errors.find("a visit is being played"), std::string::npos) << run.errors;
      testing::expectSameDirectory(gameWithoutLog(dir), during);
    }
    // The door must have exited before the commands below run, or they would be refused with
    // status 4 again.
    ASSERT_TRUE(mary.type("Q") && mary.waitFor("sure? ") && mary.type("Y"));
    ASSERT_TRUE(visit.end(10000).exitedWith(0)) << visit.describe();
  }

  // Made after the visit has ended, so the door's own commits are not among the events.
  CommitCounter commits(dir);
  ASSERT_TRUE(commits.watching());
  {
    // The barred callers, read without a change.
    const DirectorySnapshot before = testing::settledGameView(dir);
    // The result is dropped on purpose: this empties the queue, so the next call counts the
    // commits of this one run.
    commits.commitsMade();
    const testing::ProgramRun run = runAdmin(dir, {"barred"});
    EXPECT_EQ(run.status, 0) << testing::describe(run);
    EXPECT_EQ(run.output, "Bo Dee #1\n");
    EXPECT_EQ(commits.commitsMade(), 0);
    testing::expectSameDirectory(testing::gameView(snapshotDirectory(dir)), before);
  }
  // Each command is paired with the one game file it may change.
  for (const auto& [words, changed] : {std::pair<std::vector<std::string>, std::string>{{"free", "2"}, kNationsFile},
                                       {{"unbar", "bo", "dee"}, kTrashcanFile}}) {
    SCOPED_TRACE(words.front());
    const DirectorySnapshot before = testing::settledGameView(dir);
    commits.commitsMade();
    const testing::ProgramRun run = runAdmin(dir, words);
    ASSERT_EQ(run.status, 0) << testing::describe(run);
    EXPECT_EQ(commits.commitsMade(), 1);
    DirectorySnapshot after = testing::gameView(snapshotDirectory(dir));
    // The commit writes the journal too; with it taken out, the whole list of differences must be
    // the one expected file.
    after.erase(kJournalFile);
    EXPECT_EQ(testing::snapshotDifferences(before, after), changed + " differs");
  }

  {
    // An empty list ends with status 1, where the list with a name in it ended with 0.
    const testing::ProgramRun run = runAdmin(dir, {"barred"});
    EXPECT_EQ(run.status, 1) << testing::describe(run);
    EXPECT_EQ(run.output, "No caller is barred.\n");
  }

  // Bo Dee, barred before, calls and is offered the nation Mary Jones ruled.
  e2e::writeFile(dir / "DORINFO1.DEF",
                 "Night Owl\r\nSam\r\nSysop\r\nCOM1\r\n19200 BAUD,N,8,1\r\n \r\nbo\r\ndee\r\nSpringfield\r\n2\r\n30\r\n60\r\n");
  DoorVisit visit = e2e::startDoor(dir);
  Connection& bo = visit.caller();
  ASSERT_TRUE(bo.waitFor("(-*-)") && bo.type("x")) << visit.describe();
  // This needs both commands to have worked: Bo Dee is let in again, and nation 2 has no leader.
  ASSERT_TRUE(bo.waitFor(freedNation + " is leaderless, and controls the following regions:")) << visit.describe();
  ASSERT_TRUE(bo.waitFor("Do you wish to take control of it? ") && bo.type("Y"));
  ASSERT_TRUE(bo.waitFor("W,?] ") && bo.type("Q") && bo.waitFor("sure? ") && bo.type("Y")) << visit.describe();
  ASSERT_TRUE(visit.end(10000).exitedWith(0)) << visit.describe();
  EXPECT_EQ(e2e::nationRuledBy(dir, "Bo Dee #1"), 2);
  // 0 stands for no nation: Mary Jones lost hers and was given no other.
  EXPECT_EQ(e2e::nationRuledBy(dir, "Mary Jones #1"), 0);

  // The visits as the log has them.
  const testing::ProgramRun run = runAdmin(dir, {"visits"});
  EXPECT_EQ(run.status, 0) << testing::describe(run);
  EXPECT_NE(run.output.find("BO DEE: 1 visit, "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("MARY JONES: 1 visit, "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("       1  quit and saved\n"), std::string::npos) << run.output;
}

TEST(AdminCommands, ACommandLineItCannotUseGivesTheUsageAndTouchesNothing) {
  testing::TempDir game;
  e2e::prepareGame(game.path());
  // The whole directory, log included, unlike the snapshots above: a misused command may not even
  // add a log line.
  const DirectorySnapshot before = snapshotDirectory(game.path());
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"free", "x"}, {"unbar"}, {"visits", "--days"}, {"barred", "x"}, {"abdicate"}}) {
    SCOPED_TRACE(words.front());
    const testing::ProgramRun run = runAdmin(game.path(), words);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.errors.starts_with("usage: realmholds-admin DIR rulers\n")) << run.errors;
    testing::expectSameDirectory(snapshotDirectory(game.path()), before);
  }
}

TEST(AdminCommands, ANationNumberOutOfRangeIsSaidSo) {
  testing::TempDir game;
  e2e::prepareGame(game.path());
  const DirectorySnapshot before = snapshotDirectory(game.path());
  // 0 and 21 lie just outside the range at either end. -1 must be read as a number too, since it
  // gets the range message and not the usage, though both end with status 2.
  for (const char* number : {"0", "21", "-1"}) {
    SCOPED_TRACE(number);
    const testing::ProgramRun run = runAdmin(game.path(), {"free", number});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "realmholds-admin: nation numbers are 1 to 20\n");
    testing::expectSameDirectory(snapshotDirectory(game.path()), before);
  }
}

TEST(AdminCommands, AReportThatCannotBeWrittenOutIsNoSuccess) {
  testing::TempDir game;
  e2e::prepareGame(game.path());
  // Opening /dev/full succeeds but every write to it fails with ENOSPC, so the report is lost only
  // when it is written out.
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  testing::Child admin({.arguments = {e2e::kAdminProgram, game.path().string(), "rulers"},
                        .descriptors = {{1, full}}});
  ::close(full);
  const testing::ChildEnd end = admin.endWithin(testing::kStepMs);
  // A buffered write may fail only at the flush, so the program has to look at the stream's state
  // after that to end with 6 and not 0.
  EXPECT_TRUE(end.exitedWith(6)) << admin.describe();
  EXPECT_EQ(admin.errors(), "realmholds-admin: standard output could not be written\n");
}

}  // namespace
}  // namespace realm
