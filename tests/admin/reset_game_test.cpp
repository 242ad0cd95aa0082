// realmholds-admin DIR reset on a game that has been played: the game files
// become those of a new game, every other file stays as it was, and the
// change is one commit that a cut or a full disk leaves old or new.
#include "admin/reset_game.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "admin/run_admin.hpp"
#include "admin/barred_callers.hpp"
#include "door/start/visit_log.hpp"
#include "newgame/new_game.hpp"
#include "platform/files/file_writes.hpp"
#include "platform/files/visit_lock.hpp"
#include "scripted_question.hpp"
#include "support/cut_writes.hpp"
#include "support/directory_snapshot.hpp"
#include "support/fakes.hpp"
#include "support/faulty_file_system.hpp"
#include "support/fixture.hpp"
#include "support/game_snapshot.hpp"
#include "support/power_cut.hpp"
#include "support/recording_file_system.hpp"
#include "world/game_commit.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace realm::admin {
namespace {

using testing::DirectorySnapshot;
using testing::snapshotDirectory;

// PlayedGame writes a new game from seed 11, changes it a little and puts a board's other files
// beside it; the tests reset it with seed 77. A new game depends on its seed alone, so the
// expected bytes come from a second game that newGameOfTheSeed writes elsewhere with the same
// seed. Tests of the command's question, lock and visit log go through run(). The two cut tests
// call resetCommit instead, so that the commit's own file changes are the ones interrupted, and
// then ask whether the directory is one of two known games.
constexpr std::uint64_t kSeed = 77;
constexpr const char* kOldLog = "2026-12-21 20:15:00  node 1  MARY JONES  nation 3 Caldoria  quit and saved  12 min\n";
// The line the reset adds, at the fake clock's time.
constexpr const char* kResetLine = "2026-12-22 12:00:00  node 0  (no caller)  no nation  reset  0 min\n";

struct Ran {
  AdminStatus status;
  std::string output;
  std::string errors;
};

// Binary mode keeps the carriage returns and ESC bytes as given. The stream is a temporary, so the
// file is closed when the function returns.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A game of seed 11 that has been played (a ruler, a message, a barred
// caller, news, last year's paper), beside everything a board keeps in its game
// directory: the door's settings, help and text files, the visit log, a
// league's settings, state and outbox, and the lock file.
struct PlayedGame : ::testing::Test {
  testing::TempDir dir;
  testing::FakeClock clock;

  void SetUp() override {
    ASSERT_TRUE(writeNewGame(dir.path(), 11));
    GameState state;
    state.directory = dir.path();
    loadWorld(state);
    state.nation(3).setLeaderName("MARY JONES #1");
    state.nation(3).setTreasury(123456);
    sendMessage(state, "Peace between us?", 3, 5);
    barCaller(state, "BO DEE #1");
    writeNews(state, "Caldoria made an announcement:");
    // The message, the barred name and the news are held in `state` until now and reach the files
    // in one commit with nation 3. The paper is copied only afterwards, when it has its news line;
    // an empty copy could equal a new game's, and the check that reset replaced last year's paper
    // would prove nothing.
    saveWorld(state);
    // A year has gone by: last year's paper is this one's first months.
    std::filesystem::copy_file(dir.path() / kThisYearFile, dir.path() / kLastYearFile,
                               std::filesystem::copy_options::overwrite_existing);
    writeFile(dir.path() / "Config.dor", "Sam\r\nSysop\r\nNight Owl\r\n");
    writeFile(dir.path() / "HELPB", "The basic help.\r\n");
    writeFile(dir.path() / "HELPBC", "\x1b[1;33mThe basic help.\r\n");
    writeFile(dir.path() / "ERROR", "No such help.\r\n");
    writeFile(dir.path() / "MOTD", "Welcome back.\r\n");
    writeFile(dir.path() / kVisitLogFileName, kOldLog);
    writeFile(dir.path() / "LEAGUE.CFG", "{\"league\": \"RH\"}\n");
    writeFile(dir.path() / kLeagueStateFile, "{\"worlds\": {\"B\": {\"sequence\": 41}}}\n");
    writeFile(dir.path() / kLeagueOutboxFile, "{\"next\": 9, \"pending\": [\"a report\"]}\n");
  }

  // The caller supplies the question and so decides whether there is a terminal and what is
  // answered. kUsage is also a status reset really ends with, so a line the parser refuses is told
  // apart by the failed EXPECT_TRUE.
  Ran run(const std::vector<std::string>& words, SysopQuestion& question) {
    std::vector<std::string> arguments{dir.path().string(), "reset"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    const std::optional<AdminCommand> command = parseAdminCommand(arguments);
    EXPECT_TRUE(command);
    if (!command) return {kUsage, "", ""};
    std::ostringstream out;
    std::ostringstream errors;
    const AdminStatus status = runAdminCommand(*command, clock, question, out, errors);
    return {status, out.str(), errors.str()};
  }
  // With --yes the question is not needed, but runAdminCommand still takes one. The fixed seed
  // makes the result comparable with newGameOfTheSeed.
  Ran runWithYes() {
    ScriptedQuestion none;
    return run({"--yes", "--seed", std::to_string(kSeed)}, none);
  }
};

// The seven files of the new game of kSeed, as realmholds-newgame writes them.
DirectorySnapshot newGameOfTheSeed() {
  testing::TempDir fresh;
  EXPECT_TRUE(writeNewGame(fresh.path(), kSeed));
  DirectorySnapshot files = snapshotDirectory(fresh.path());
  // The journal and the lock file come from the writing, not from the seed. The snapshot holds the
  // bytes themselves, so it outlives the temporary directory.
  files.erase(kJournalFile);
  files.erase(kLockFileName);
  return files;
}

TEST_F(PlayedGame, ResetWritesTheNewGameFilesAndKeepsEveryOtherFileByteForByte) {
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  const Ran ran = runWithYes();
  ASSERT_EQ(ran.status, kDone) << ran.errors;
  EXPECT_EQ(ran.errors, "");
  EXPECT_EQ(ran.output, "The game in " + dir.path().string() +
                            " is a new game: twenty leaderless nations in January 2000.\n");
  const DirectorySnapshot after = snapshotDirectory(dir.path());
  const DirectorySnapshot fresh = newGameOfTheSeed();
  enum Fate { replaced, kept, logged };
  const struct {
    const char* name;
    Fate fate;
  } kFiles[] = {
      {kNationsFile, replaced},      {kRegionsFile, replaced},   {kWorldFile, replaced},
      {kMessagesFile, replaced},     {kTrashcanFile, replaced},  {kThisYearFile, replaced},
      {kLastYearFile, replaced},     {"Config.dor", kept},       {"HELPB", kept},
      {"HELPBC", kept},              {"ERROR", kept},            {"MOTD", kept},
      {"LEAGUE.CFG", kept},          {kLeagueStateFile, kept},   {kLeagueOutboxFile, kept},
      {kLockFileName, kept},         {kVisitLogFileName, logged},
  };
  // Starts with the journal, which a commit leaves in the directory. The loop adds each listed
  // file, and a name outside this set fails at the end as something the reset left behind.
  std::set<std::string> named{kJournalFile};
  for (const auto& file : kFiles) {
    SCOPED_TRACE(file.name);
    named.insert(file.name);
    ASSERT_TRUE(before.contains(file.name));
    ASSERT_TRUE(after.contains(file.name));
    switch (file.fate) {
      case replaced:
        // Asked as well, because a file that already equalled the new game's would pass the next
        // check without having been replaced.
        EXPECT_NE(after.at(file.name), before.at(file.name));
        EXPECT_EQ(after.at(file.name), fresh.at(file.name));
        break;
      case kept: EXPECT_EQ(after.at(file.name), before.at(file.name)); break;
      case logged: EXPECT_EQ(after.at(file.name), std::string(kOldLog) + kResetLine); break;
    }
  }
  // Nothing else is left behind (the journal is the commits' own).
  for (const auto& [name, bytes] : after) EXPECT_TRUE(named.contains(name)) << name;
  // The new game plays: twenty leaderless nations, nobody barred.
  GameState game;
  game.directory = dir.path();
  loadWorld(game);
  for (int n = 1; n <= kNations; ++n) EXPECT_EQ(game.nation(n).leaderName(), kLeaderless) << n;
  // SetUp barred this caller and sent a message; both must be gone when read through the game's
  // own functions, not only from the bytes.
  EXPECT_EQ(countBarred(game, {"BO DEE #1"}), 0);
  EXPECT_TRUE(readMessages(game).empty());
}

TEST_F(PlayedGame, ResetIsRefusedWhileAVisitOrALeagueRunHoldsTheLock) {
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  const std::optional<VisitLock> visit = VisitLock::tryAcquire(dir.path());
  ASSERT_TRUE(visit);
  const Ran ran = runWithYes();
  EXPECT_EQ(ran.status, kBusy);
  EXPECT_EQ(ran.output, "");
  EXPECT_EQ(ran.errors, "realmholds-admin: a visit or a league run holds the game's lock (" +
                            (dir.path() / kLockFileName).string() +
                            "); nothing was changed: try again when it has ended\n");
  testing::expectSameDirectory(snapshotDirectory(dir.path()), before);
}

TEST_F(PlayedGame, WithoutYesResetAsksAndChangesNothingUnlessTheAnswerIsY) {
  // y and yes count in either letter case and with blanks around them. The other rows decline:
  // Enter, since N is the default, a near miss such as yess, and no answer at all, here nullopt.
  const struct {
    const char* label;
    std::optional<std::string> answer;
    AdminStatus status;
  } kAnswers[] = {
      {"y", "y", kDone},       {"Y", "Y", kDone},         {"yes", "yes", kDone},    {"YES with blanks", " YES ", kDone},
      {"n", "n", kDeclined},   {"Enter", "", kDeclined},  {"no", "no", kDeclined},  {"yess", "yess", kDeclined},
      {"yn", "yn", kDeclined}, {"no answer", std::nullopt, kDeclined},
  };
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  for (const auto& answer : kAnswers) {
    SCOPED_TRACE(answer.label);
    testing::restoreDirectory(dir.path(), before);
    ScriptedQuestion question(true, answer.answer);
    const Ran ran = run({"--seed", std::to_string(kSeed)}, question);
    EXPECT_EQ(ran.status, answer.status) << ran.errors;
    // Asked once only: an unclear answer counts as a no and is not followed by a second question.
    ASSERT_EQ(question.asked.size(), 1u);
    EXPECT_EQ(question.asked[0], "Reset the game in " + dir.path().string() +
                                     "? Every nation, region and message will be lost. [y/N] ");
    if (answer.status == kDone) {
      EXPECT_EQ(snapshotDirectory(dir.path()).at(kNationsFile), newGameOfTheSeed().at(kNationsFile));
    } else {
      EXPECT_EQ(ran.output, "Nothing was changed.\n");
      testing::expectSameDirectory(snapshotDirectory(dir.path()), before);
    }
  }
}

TEST_F(PlayedGame, WithoutYesAndNoTerminalToAskOnResetIsRefused) {
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  // The script holds a y, so a reset that asked in spite of the missing terminal would go through
  // and show.
  ScriptedQuestion noTerminal(false, "y");
  const Ran ran = run({}, noTerminal);
  EXPECT_EQ(ran.status, kUsage);
  EXPECT_TRUE(noTerminal.asked.empty());
  EXPECT_EQ(ran.errors,
            "realmholds-admin: reset asks before it replaces the game, and standard input is no terminal; "
            "nothing was changed: give --yes to reset without the question\n");
  testing::expectSameDirectory(snapshotDirectory(dir.path()), before);
}

TEST_F(PlayedGame, ADamagedGameIsResetAllTheSame) {
  // `free` and `rulers` stop on such a file of nineteen records. Reset does not need the old
  // nations to load, so it is a way out of a damaged game.
  std::filesystem::resize_file(dir.path() / kNationsFile, 19 * NationRecord::kSize);
  const Ran ran = runWithYes();
  ASSERT_EQ(ran.status, kDone) << ran.errors;
  EXPECT_EQ(snapshotDirectory(dir.path()).at(kNationsFile), newGameOfTheSeed().at(kNationsFile));
}

TEST_F(PlayedGame, ADirectoryWithoutAGameIsNeitherAskedAboutNorChanged) {
  testing::TempDir empty;
  AdminCommand command;
  command.kind = CommandKind::reset;
  command.directory = empty.path().string();
  command.seed = kSeed;
  // A y is ready here, yet the check for NATIONS.RLM comes before the question, so it is not asked
  // for.
  ScriptedQuestion question(true, "y");
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(runAdminCommand(command, clock, question, out, errors), kNoGame);
  EXPECT_EQ(errors.str(), "realmholds-admin: " + empty.path().string() + " holds no game (no NATIONS.RLM)\n");
  EXPECT_TRUE(question.asked.empty());
  EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
}

TEST_F(PlayedGame, AFullDiskLeavesTheOldGameAndLogsNoReset) {
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  testing::FaultyFileSystem disk;
  disk.setSpaceLeft(100);
  const Ran ran = [&] {
    const SubstituteFileSystem full(disk);
    return runWithYes();
  }();
  EXPECT_EQ(ran.status, kNotWritten);
  EXPECT_TRUE(ran.errors.starts_with("Runtime error 28 at ")) << ran.errors;
  EXPECT_TRUE(ran.errors.ends_with("realmholds-admin: nothing was changed\n")) << ran.errors;
  EXPECT_EQ(ran.output, "");
  testing::expectSameDirectory(testing::settledGameView(dir.path()), testing::settledGameView(dir.path(), before));
}

// The reset's commit, from the settling of the journal on: run again on
// the new game, it writes the same files.
void resetCommit(const std::filesystem::path& directory) {
  // Settled first: a journal left by a cut run may still hold a commit, which has to be finished
  // before another is begun.
  completeInterruptedGameCommit(directory);
  writeNewGameInPlace(directory, kSeed);
}

TEST_F(PlayedGame, ResetCutAtAnyChangeLeavesTheOldGameOrTheNew) {
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  resetCommit(dir.path());
  const DirectorySnapshot after = snapshotDirectory(dir.path());
  // A failing device and a full disk are different errors to the code that writes, and neither may
  // leave a mixture.
  for (const int error : {EIO, ENOSPC}) {
    SCOPED_TRACE(error);
    const testing::CutTally tally =
        testing::cutAtEveryChange(dir.path(), before, after, error, [&] { resetCommit(dir.path()); });
    EXPECT_GT(tally.oldStates, 0);
    EXPECT_GT(tally.newStates, 0);
  }
}

TEST_F(PlayedGame, EveryDirectoryAPowerCutDuringAResetLeavesLoadsAsTheOldGameOrTheNew) {
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  std::vector<testing::FileOperation> operations;
  std::map<std::string, int> starting;
  {
    // Lives only in this block, so that the recording ends before the directory is restored and
    // loaded again; its lists are copied out for that reason.
    testing::RecordingFileSystem recording(dir.path());
    const SubstituteFileSystem recorded(recording);
    resetCommit(dir.path());
    operations = recording.operations();
    starting = recording.startingFiles();
  }
  const DirectorySnapshot after = snapshotDirectory(dir.path());
  testing::UnflushedFileSystem unflushed;
  const SubstituteFileSystem quick(unflushed);
  const DirectorySnapshot oldGame = testing::settledGameView(dir.path(), before);
  const DirectorySnapshot newGame = testing::settledGameView(dir.path(), after);
  // Were the two views equal, each state below would count as the old game, which is compared
  // first, and the test would show nothing.
  ASSERT_NE(oldGame, newGame);
  testing::PowerCutTally tally;
  int oldGames = 0, newGames = 0;
  for (const DirectorySnapshot& left : testing::powerCutStates(before, starting, operations, tally)) {
    testing::restoreDirectory(dir.path(), left);
    GameState loaded;
    loaded.directory = dir.path();
    ASSERT_NO_THROW(loadWorld(loaded)) << testing::snapshotDifferences(left, before);
    // Taken after loadWorld on purpose: the load completes a commit that was cut off, so a state
    // that looks mixed before it may still be a whole game after.
    const DirectorySnapshot found = testing::gameView(snapshotDirectory(dir.path()));
    if (found == oldGame) {
      ++oldGames;
    } else if (found == newGame) {
      ++newGames;
    } else {
      ADD_FAILURE() << "left: " << testing::snapshotDifferences(left, before) << "; found neither the old game ("
                    << testing::snapshotDifferences(found, oldGame) << ") nor the new ("
                    << testing::snapshotDifferences(found, newGame) << ")";
      // Goes on with the next state, so one run reports each bad one with its differences.
      continue;
    }
    // From either game a repeated reset has to reach the new one, so that the sysop can simply run
    // the command again after a cut.
    resetCommit(dir.path());
    testing::expectSameDirectory(testing::settledGameView(dir.path()), newGame);
  }
  std::cout << "power cuts during a reset: " << tally.cuts << " cut points, " << tally.variants
            << " variants; the load found " << oldGames << " old games and " << newGames << " new\n";
  // If one count were zero, the cuts would have missed one side of the moment that decides the
  // commit.
  EXPECT_GT(oldGames, 0);
  EXPECT_GT(newGames, 0);
}

}  // namespace
}  // namespace realm::admin
