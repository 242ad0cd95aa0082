// The sysop's commands run on fixture game directories, as the program runs
// them: what they print, what they change, and how they end.
#include "admin/run_admin.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "admin/barred_callers.hpp"
#include "scripted_question.hpp"
#include "console/caller_identity.hpp"
#include "platform/files/file_writes.hpp"
#include "platform/files/typed_file.hpp"
#include "platform/files/visit_lock.hpp"
#include "support/cut_writes.hpp"
#include "support/directory_snapshot.hpp"
#include "support/fakes.hpp"
#include "support/fixture.hpp"
#include "support/game_snapshot.hpp"
#include "support/faulty_file_system.hpp"
#include "text/number_format.hpp"
#include "world/game_commit.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace realm::admin {
namespace {

using testing::DirectorySnapshot;
using testing::snapshotDirectory;

// AdminGame::SetUp writes one small game into a temporary directory; run() sends a command line
// through parseAdminCommand and runAdminCommand and hands back the status and both output streams.
// Tests judge a command by those and by the directory's bytes before and after. `state` keeps the
// game as the fixture wrote it, so a reloaded game can be compared with it record by record. Where
// a loop runs commands that change files, the first snapshot is restored before each row. The
// BarredIdentities tests need no directory.
struct Ran {
  AdminStatus status;
  std::string output;
  std::string errors;
};

// A fixture game: nation 2 ruled by Mary Jones, nation 5 given up by a
// ruler who held no region, and three callers barred.
struct AdminGame : ::testing::Test {
  testing::TempDir dir;
  // The commands never see this object, only the directory, so after `free` it still holds the old
  // ruler to compare with. It is also what barCaller and removeBarred are given.
  GameState state;
  testing::FakeClock clock;
  ScriptedQuestion question;

  void SetUp() override {
    state.directory = dir.path();
    testing::makeFixtureWorld(state);
    state.nation(2).setLeaderName("Mary Jones #1");
    state.nation(2).setNationName("Caf\x82 Land");  // code page 437 e-acute
    state.nation(5).setLeaderName(kAbdicated);
    // Nation 5 held regions 17 to 20, four like nation 1. Given to nation 4, they leave nation 5
    // with none and nation 4 with eight, the 0 and 8 the rulers list expects.
    for (int r = 17; r <= 20; ++r) state.region(r).setOwner(4);
    state.nation(7).setTreasury(-2500000);
    testing::writeGameFiles(state);
    // Bo Dee is barred twice with another name between, so unbar has to find both records and keep
    // the rest in order. A hex escape takes in every hex digit after it, which is why the literal
    // is split before `az`: unsplit, the `a` would join \xa1.
    for (const char* barred : {"Bo Dee #1", "Jos\x82 D\xa1" "az #1", "Bo Dee #1", "ab cd #1"}) barCaller(state, barred);
  testing::commitHeldWrites(state);
  // As a visit's load leaves it; without the journal the names' commit
  // kept, as in a game no commit has written yet, so that a full disk
  // stops the first journal.
  completeInterruptedGameCommit(dir.path());
  // The journal goes only after the commit in it has been completed: removed earlier, it would
  // take an unfinished commit with it.
  std::filesystem::remove(dir.path() / kJournalFile);
    // A game that has been played has its lock file, which stays.
    ASSERT_TRUE(VisitLock::tryAcquire(dir.path()));
  }

  // The directory goes first, where the parser looks for it. A refused line fails the test and
  // returns before the empty optional is read; ASSERT cannot be used in a function that returns a
  // value.
  Ran run(const std::vector<std::string>& words) {
    std::vector<std::string> arguments{dir.path().string()};
    arguments.insert(arguments.end(), words.begin(), words.end());
    const std::optional<AdminCommand> command = parseAdminCommand(arguments);
    EXPECT_TRUE(command);
    if (!command) return {kUsage, "", ""};
    std::ostringstream out;
    std::ostringstream errors;
    const AdminStatus status = runAdminCommand(*command, clock, question, out, errors);
    return {status, out.str(), errors.str()};
  }

  // Reads the game from disk afresh, so a test sees what was committed. loadWorld also completes a
  // commit that was cut off and so can change the directory: take snapshots before calling this.
  GameState loaded() const {
    GameState game;
    game.directory = dir.path();
    loadWorld(game);
    return game;
  }

  std::vector<std::string> barred() const {
    std::vector<std::string> names;
    for (const auto& record : readAllRecords(dir.path() / kTrashcanFile, TrashcanRecord::kSize)) {
      TrashcanRecord name;
      std::copy(record.begin(), record.end(), name.bytes().begin());
      names.push_back(name.callerName());
    }
    return names;
  }
};

TEST_F(AdminGame, RulersListsEveryNationWithItsRulerRegionsAndWorth) {
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  const Ran ran = run({"rulers"});
  ASSERT_EQ(ran.status, kDone) << ran.errors;
  EXPECT_EQ(ran.errors, "");
  std::vector<std::string> lines;
  std::istringstream text(ran.output);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  // A title, a line between, the headings and twenty nations make 23, so nation n stands on line n
  // + 2, counted from 0.
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_EQ(lines[0], "Rulers as of JAN 2000");
  EXPECT_EQ(lines[2], "No.  Nation                     Ruler                      Regions     Worth ($)");
  // Nation 2: its name in UTF-8, padded by the characters it shows.
  EXPECT_EQ(lines[4], "  2  Caf\xc3\xa9 Land                  Mary Jones #1                    4" +
                          formatNumber(nationWorth(state, 2), 14));
  // The worth fills the last 14 columns: four blanks and the ten characters of 24,200,000. Nation
  // 5 without regions is worth 10,000,000, so four regions add 14,200,000 here.
  EXPECT_EQ(lines[3], "  1  NationA                    (leaderless)                     4    24,200,000");
  // Eight regions add twice that: 10,000,000 + 2 x 14,200,000 = 38,400,000.
  EXPECT_EQ(lines[6], "  4  NationD                    (leaderless)                     8    38,400,000");
  EXPECT_EQ(lines[7], "  5  NationE                    (nobody)                         0    10,000,000");
  // The treasury of -2,500,000 counts against the regions: 14,200,000 - 2,500,000 = 11,700,000.
  EXPECT_EQ(lines[9], "  7  NationG                    (leaderless)                     4    11,700,000");
  testing::expectSameDirectory(snapshotDirectory(dir.path()), before);
}

TEST_F(AdminGame, FreeMakesTheNationLeaderlessAndChangesNothingElse) {
  const std::string trashcan = testing::fileText(dir.path() / kTrashcanFile);
  const std::string regions = testing::fileText(dir.path() / kRegionsFile);
  const std::string world = testing::fileText(dir.path() / kWorldFile);
  const Ran ran = run({"free", "2"});
  ASSERT_EQ(ran.status, kDone) << ran.errors;
  EXPECT_EQ(ran.output,
            "Nation 2, Caf\xc3\xa9 Land, is leaderless: the next new caller is offered it.\n"
            "Mary Jones #1 ruled it and is not barred.\n");
  GameState after = loaded();
  EXPECT_EQ(after.nation(2).leaderName(), kLeaderless);
  // As a new game's unruled nation: only the ruler's name differs.
  NationRecord expected = state.nation(2);
  expected.setLeaderName(kLeaderless);
  EXPECT_EQ(after.nation(2).bytes(), expected.bytes());
  for (int n = 1; n <= kNations; ++n) {
    if (n != 2) {
      EXPECT_EQ(after.nation(n).bytes(), state.nation(n).bytes()) << n;
    }
  }
  EXPECT_EQ(testing::fileText(dir.path() / kRegionsFile), regions);
  EXPECT_EQ(testing::fileText(dir.path() / kWorldFile), world);
  EXPECT_EQ(testing::fileText(dir.path() / kTrashcanFile), trashcan);  // the ruler is not barred
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "NATIONS.RLM.new"));
}

TEST_F(AdminGame, FreeOffersANobodyNationAgainAndLeavesALeaderlessOneAlone) {
  Ran ran = run({"free", "5"});
  ASSERT_EQ(ran.status, kDone) << ran.errors;
  EXPECT_EQ(ran.output, "Nation 5, NationE, is leaderless: the next new caller is offered it.\n");
  EXPECT_EQ(loaded().nation(5).leaderName(), kLeaderless);

  const DirectorySnapshot before = snapshotDirectory(dir.path());
  ran = run({"free", "5"});
  EXPECT_EQ(ran.status, kNotFound);
  EXPECT_EQ(ran.output, "Nation 5, NationE, is leaderless already; nothing was changed.\n");
  testing::expectSameDirectory(snapshotDirectory(dir.path()), before);
}

TEST_F(AdminGame, UnbarMatchesTheNameAsTheDoorMakesItsIdentity) {
  struct Row {
    const char* name;
    std::vector<std::string> left;  // what TRASHCAN.RLM holds after
  };
  const Row kRows[] = {
      {"bo dee", {"Jos\x82 D\xa1" "az #1", "ab cd #1"}},         // every record of the caller, the rest in order
      {"BO DEE", {"Jos\x82 D\xa1" "az #1", "ab cd #1"}},         // any letter case
      {"Bo Dee #1", {"Jos\x82 D\xa1" "az #1", "ab cd #1"}},      // the identity as the file holds it
      {"jos\xc3\xa9 d\xc3\xad" "az", {"Bo Dee #1", "Bo Dee #1", "ab cd #1"}},  // typed in UTF-8
      {"ab cd #1", {"Bo Dee #1", "Jos\x82 D\xa1" "az #1", "Bo Dee #1"}},  // a name kept in lower case
  };
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    testing::restoreDirectory(dir.path(), before);
    const Ran ran = run({"unbar", row.name});
    EXPECT_EQ(ran.status, kDone) << ran.errors;
    EXPECT_EQ(barred(), row.left);
  }
  // Nothing is restored after the last row, which took out only ab cd #1: both Bo Dee records are
  // still there, hence the 2. The name comes as two words, which the parser joins with a blank.
  EXPECT_EQ(run({"unbar", "bo", "dee"}).output, "Bo Dee #1 may play again (2 records taken out of TRASHCAN.RLM).\n");
}

TEST_F(AdminGame, UnbarOfANameNotBarredChangesNothing) {
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  // Near misses: a ruler who is not barred, half a name, an identity in the wrong letter case,
  // part of a real name, and another number. Letter case is forgiven in a plain name (BO DEE finds
  // its caller), but not once the #1 is typed.
  for (const char* name : {"mary jones", "bo", "BO DEE #1", "AB C", "ab cd #2"}) {
    SCOPED_TRACE(name);
    const Ran ran = run({"unbar", name});
    EXPECT_EQ(ran.status, kNotFound);
    testing::expectSameDirectory(snapshotDirectory(dir.path()), before);
  }
  EXPECT_EQ(run({"unbar", "mary jones"}).output, "No barred caller is named Mary Jones #1; nothing was changed.\n");
}

TEST_F(AdminGame, BarredListsEveryRecordAsTheFileHoldsIt) {
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  const Ran ran = run({"barred"});
  EXPECT_EQ(ran.status, kDone) << ran.errors;
  EXPECT_EQ(ran.output, "Bo Dee #1\nJos\xc3\xa9 D\xc3\xad" "az #1\nBo Dee #1\nab cd #1\n");
  testing::expectSameDirectory(snapshotDirectory(dir.path()), before);
}

TEST_F(AdminGame, BarredWithNobodyBarredSaysSo) {
  std::filesystem::resize_file(dir.path() / kTrashcanFile, 0);
  const Ran ran = run({"barred"});
  EXPECT_EQ(ran.status, kNotFound);
  EXPECT_EQ(ran.output, "No caller is barred.\n");
}

TEST_F(AdminGame, BarredControlBytesReachTheTerminalAsGlyphs) {
  // ESC [2J clears the screen of many terminals. The list must show the ESC byte as code page
  // 437's left arrow, U+2190 or E2 86 90 in UTF-8, which leaves [2J as ordinary text.
  barCaller(state, "Ev\x1b[2Jil #1");
  testing::commitHeldWrites(state);
  const Ran ran = run({"barred"});
  EXPECT_EQ(ran.status, kDone) << ran.errors;
  EXPECT_TRUE(ran.output.ends_with("ab cd #1\nEv\xe2\x86\x90[2Jil #1\n")) << ran.output;
}

// A name that is no login the door knows is taken as a real name: the
// record whose identity, less its " #1", is that name in any letter case.
TEST_F(AdminGame, UnbarTakesARealNameWhenOneRecordHasIt) {
  struct Row {
    const char* name;
    std::vector<std::string> left;
  };
  // The door would make Ab Cd #1 of each of these, which is not on file, so no identity matches
  // and the real name decides. The doubled blank in the second is dropped when the name is split.
  const Row kRows[] = {
      {"AB CD", {"Bo Dee #1", "Jos\x82 D\xa1" "az #1", "Bo Dee #1"}},
      {"ab  cd", {"Bo Dee #1", "Jos\x82 D\xa1" "az #1", "Bo Dee #1"}},
      {"ab cd", {"Bo Dee #1", "Jos\x82 D\xa1" "az #1", "Bo Dee #1"}},
  };
  barCaller(state, "ab cd #1");  // the same caller twice is still one
  testing::commitHeldWrites(state);
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    testing::restoreDirectory(dir.path(), before);
    const Ran ran = run({"unbar", row.name});
    EXPECT_EQ(ran.status, kDone) << ran.errors;
    EXPECT_EQ(ran.output, "ab cd #1 may play again (2 records taken out of TRASHCAN.RLM).\n");
    EXPECT_EQ(barred(), row.left);
  }
}

TEST_F(AdminGame, UnbarOfARealNameSeveralRecordsHaveRemovesNone) {
  barCaller(state, "ab Cd #1");
  testing::commitHeldWrites(state);
  completeInterruptedGameCommit(dir.path());  // settled, as a visit's load leaves it
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  const Ran ran = run({"unbar", "AB CD"});
  EXPECT_EQ(ran.status, kNotFound);
  EXPECT_EQ(ran.output,
            "More than one barred caller is named AB CD; nothing was changed: give the identity as `barred` lists "
            "it.\n");
  testing::expectSameDirectory(snapshotDirectory(dir.path()), before);
  // The identity as listed picks one.
  EXPECT_EQ(run({"unbar", "ab Cd #1"}).status, kDone);
  EXPECT_EQ(barred(), (std::vector<std::string>{"Bo Dee #1", "Jos\x82 D\xa1" "az #1", "Bo Dee #1", "ab cd #1"}));
}

// The identity the door makes of a caller whose name is longer than a
// display name holds is the one unbar makes of the same name.
TEST(BarredIdentities, ALongNameIsCutAsTheDoorCutsIt) {
  // The two make 27 characters with the blank. The expected identity comes from the door's own
  // functions and is not spelled out, so the test holds wherever the cut falls.
  const std::string first = "ALEXANDRA";
  const std::string last = "CONSTANTINOPOULOS";
  EXPECT_EQ(barredIdentities("alexandra constantinopoulos").front(), callerIdentity(displayName(first, last)));
}

// A drop file's name is split at its first blank, the rest trimmed: a
// one-word login keeps the blank before its empty last name.
TEST(BarredIdentities, ANameIsSplitAsTheDoorSplitsADropFilesName) {
  struct Row {
    const char* typed;
    const char* identity;
  };
  // Annie gets two blanks: one goes before the empty last name, one belongs to the #1. In john van
  // dyke the first blank splits off John, and the rest, Van Dyke, keeps its own blank.
  const Row kRows[] = {
      {"annie", "Annie  #1"},
      {"  mary   jones ", "Mary Jones #1"},
      {"john van dyke", "John Van Dyke #1"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.typed);
    EXPECT_EQ(barredIdentities(row.typed).front(), row.identity);
  }
}

TEST_F(AdminGame, WhileAVisitPlaysNothingIsReadOrChanged) {
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  // Held until the end of the test, so `visits` at the bottom runs under the lock too. The lock
  // file existed already, which is why the snapshot taken before still fits.
  const std::optional<VisitLock> visit = VisitLock::tryAcquire(dir.path());
  ASSERT_TRUE(visit);
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"free", "2"}, {"unbar", "bo dee"}, {"rulers"}, {"barred"}}) {
    SCOPED_TRACE(words.front());
    const Ran ran = run(words);
    EXPECT_EQ(ran.status, kBusy);
    EXPECT_EQ(ran.output, "");
    EXPECT_EQ(ran.errors, "realmholds-admin: a visit is being played in " + dir.path().string() +
                              "; nothing was read or changed: try again when the caller has gone\n");
    testing::expectSameDirectory(snapshotDirectory(dir.path()), before);
  }
  // The log is read all the same.
  EXPECT_EQ(run({"visits"}).status, kDone);
}

TEST_F(AdminGame, AFullDiskLeavesTheGameAsItWas) {
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  for (const std::vector<std::string>& words : {std::vector<std::string>{"free", "2"}, {"unbar", "bo dee"}}) {
    SCOPED_TRACE(words.front());
    testing::FaultyFileSystem disk;
    disk.setSpaceLeft(100);
    // `full` is in force only inside the lambda, so the snapshot afterwards reads through the
    // ordinary file system. With 100 bytes left, the command fails with error 28, a full disk.
    const Ran ran = [&] {
      const SubstituteFileSystem full(disk);
      return run(words);
    }();
    EXPECT_EQ(ran.status, kNotWritten);
    EXPECT_TRUE(ran.errors.starts_with("Runtime error 28 at ")) << ran.errors;
    testing::expectSameDirectory(testing::gameView(snapshotDirectory(dir.path())), testing::gameView(before));
  }
}

TEST_F(AdminGame, UnbarCutAtAnyChangeLeavesTheOldBarredNamesOrTheNew) {
  const std::vector<std::string> identities = barredIdentities("bo dee");
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  ASSERT_EQ(removeBarred(state, identities), 2);
  const DirectorySnapshot after = snapshotDirectory(dir.path());
  const testing::CutTally tally =
      testing::cutAtEveryChange(dir.path(), before, after, EIO, [&] { removeBarred(state, identities); });
  // Both outcomes must occur: were every cut to leave the same state, the cuts would not have
  // fallen on both sides of the point that decides the commit.
  EXPECT_GT(tally.oldStates, 0);
  EXPECT_GT(tally.newStates, 0);
}

TEST_F(AdminGame, ADirectoryWithoutAGameOrWithADamagedOneIsReportedAndLeftAlone) {
  testing::TempDir empty;
  for (const char* command : {"rulers", "visits"}) {
    std::ostringstream out;
    std::ostringstream errors;
    AdminCommand asked;
    asked.kind = std::string(command) == "rulers" ? CommandKind::rulers : CommandKind::visits;
    asked.directory = empty.path().string();
    // The check for NATIONS.RLM comes before the lock is taken, since taking it would leave a lock
    // file in a directory that has no game.
    EXPECT_EQ(runAdminCommand(asked, clock, question, out, errors), kNoGame);
    EXPECT_EQ(errors.str(), "realmholds-admin: " + empty.path().string() + " holds no game (no NATIONS.RLM)\n");
    EXPECT_TRUE(std::filesystem::is_empty(empty.path()));  // not even a lock file
  }
  // Nineteen of the twenty records: loadWorld stops on the short file, and the command passes on
  // its runtime error with kNoGame, before anything is written.
  std::filesystem::resize_file(dir.path() / kNationsFile, 19 * NationRecord::kSize);
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  for (const std::vector<std::string>& words : {std::vector<std::string>{"free", "2"}, {"rulers"}}) {
    SCOPED_TRACE(words.front());
    const Ran ran = run(words);
    EXPECT_EQ(ran.status, kNoGame);
    EXPECT_TRUE(ran.errors.starts_with("Runtime error 100 at NATIONS.RLM")) << ran.errors;
    testing::expectSameDirectory(snapshotDirectory(dir.path()), before);
  }
}

}  // namespace
}  // namespace realm::admin
