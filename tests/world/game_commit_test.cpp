// The game directory changes whole: a save is one commit, cut short at any
// of its file changes it leaves the old world or the new one, a commit cut
// off after its journal is completed by the next load, and nothing planted
// in the directory under a staged name is followed.

#include "world/game_commit.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iostream>
#include <set>

#include "platform/files/checksum.hpp"
#include "platform/files/commit_journal.hpp"
#include "platform/files/game_file_size.hpp"

#include "platform/files/runtime_error.hpp"
#include "platform/files/typed_file.hpp"
#include "support/cut_writes.hpp"
#include "support/directory_snapshot.hpp"
#include "support/fixture.hpp"
#include "support/game_snapshot.hpp"
#include "support/played_save.hpp"
#include "support/recording_file_system.hpp"
#include "support/faulty_file_system.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

using testing::DirectorySnapshot;
using testing::snapshotDirectory;

using testing::expectSameDirectory;
using testing::FileOperation;
using testing::gameView;

// A fixture game in a temporary directory.
struct GameDirectory : ::testing::Test {
  testing::TempDir dir;
  GameState state;
  void SetUp() override {
    state.directory = dir.path();
    testing::makeFixtureWorld(state);
    testing::writeGameFiles(state);
  }
  std::filesystem::path at(const std::string& name) const { return dir.path() / name; }
  // The directory as the game reads it (the journal by what it holds).
  DirectorySnapshot game() const { return gameView(snapshotDirectory(dir.path())); }
  // A visit from its load to its save: every nation, region and the world
  // record change, as after a month of play.
  void playAndSave() const { testing::loadPlayAndSave(dir.path()); }
  // The step at which a save leaves its journal holding its commit when
  // cut there.
  long firstCutLeavingTheJournal(const DirectorySnapshot& before) {
    for (long step = 0; step < 100; ++step) {
      testing::restoreDirectory(dir.path(), before);
      {
        testing::FaultyFileSystem disk;
        disk.failChange(step, EIO);
        const SubstituteFileSystem faulty(disk);
        EXPECT_THROW(playAndSave(), RuntimeError);
      }
      if (game().contains(kJournalFile)) return step;
    }
    return -1;
  }
};

TEST_F(GameDirectory, MendedASaveCutAtAnyChangeLeavesTheOldWorldOrTheNewAndPlaysOn) {
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  playAndSave();
  const DirectorySnapshot after = snapshotDirectory(dir.path());
  ASSERT_NE(before, after);
  for (int error : {ENOSPC, EIO}) {
    SCOPED_TRACE("error " + std::to_string(error));
    testing::CutTally tally = testing::cutAtEveryChange(dir.path(), before, after, error, [&] { playAndSave(); });
    std::cout << "save cut with error " << error << ": " << tally.cuts << " cuts, " << tally.oldStates
              << " found the old world, " << tally.newStates << " the new\n";
    EXPECT_GT(tally.oldStates, 0);
    EXPECT_GT(tally.newStates, 0);
    EXPECT_EQ(tally.oldStates + tally.newStates, tally.cuts);
    ASSERT_FALSE(tally.reports.empty());
    // The first change is the journal's creation.
    EXPECT_EQ(tally.reports.front(), "Runtime error " + std::to_string(error) + " at REALMHLD.JNL.");
  }
}

TEST_F(GameDirectory, MendedAFullDiskAtAnyByteOfTheSaveReplacesNothing) {
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  // Every record changes, so the journal holds them all: the save takes
  // that much from the disk, less what the kept journal holds already.
  const long long records = 20 * NationRecord::kSize + 80 * RegionRecord::kSize + WorldRecord::kSize;
  const auto kept = static_cast<long long>(std::filesystem::file_size(at(kJournalFile)));
  long long needed = 0;
  {
    testing::FaultyFileSystem disk;
    disk.setSpaceLeft(1LL << 40);
    const SubstituteFileSystem roomy(disk);
    playAndSave();
    needed = (1LL << 40) - disk.spaceLeft();
  }
  EXPECT_GT(needed, records - kept);
  // The journal is cut at some byte count.
  for (long long space : {0LL, 1LL, 8880LL, 8881LL, records - kept, needed - 1}) {
    SCOPED_TRACE("space " + std::to_string(space));
    testing::restoreDirectory(dir.path(), before);
    try {
      testing::FaultyFileSystem disk;
      disk.setSpaceLeft(space);
      const SubstituteFileSystem full(disk);
      playAndSave();
      ADD_FAILURE() << "the full disk must stop the save";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), 28);
      EXPECT_TRUE(testing::namesAGameFileOrTheJournal(error.report(), 28)) << error.report();
    }
    expectSameDirectory(game(), gameView(before));
  }
  // With the space it needs, the save is made.
  testing::restoreDirectory(dir.path(), before);
  testing::FaultyFileSystem disk;
  disk.setSpaceLeft(needed);
  const SubstituteFileSystem full(disk);
  EXPECT_NO_THROW(playAndSave());
}

TEST_F(GameDirectory, ACommitCutOffAfterItsJournalIsCompletedByTheNextLoad) {
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  playAndSave();
  const DirectorySnapshot after = testing::settledGameView(dir.path());
  const long step = firstCutLeavingTheJournal(before);
  ASSERT_GE(step, 0);
  // What a sysop finds: the journal beside the old files, which it names.
  DirectorySnapshot left = game();
  const std::string& journal = left[kJournalFile];
  const auto changes = decodeJournal({reinterpret_cast<const std::uint8_t*>(journal.data()), journal.size()}, kGameFiles,
                                     kJournalFile);
  ASSERT_TRUE(changes);
  std::set<std::string> named;
  for (const JournalChange& change : *changes) named.insert(change.name);
  EXPECT_EQ(named, (std::set<std::string>{kNationsFile, kRegionsFile, kWorldFile}));
  GameState loaded;
  loaded.directory = dir.path();
  loadWorld(loaded);
  EXPECT_EQ(loaded.nation(20).treasury(), 777);
  expectSameDirectory(game(), after);
}

// A journal cut short or damaged anywhere is no commit: the load removes it
// and finds the old files.
TEST_F(GameDirectory, AJournalThatIsNotWholeIsNoCommitAndTheLoadKeepsTheOldFiles) {
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  ASSERT_GE(firstCutLeavingTheJournal(before), 0);
  const std::string journal = game()[kJournalFile];
  std::vector<std::string> damaged;
  for (std::size_t size = 0; size < journal.size(); size += 97) damaged.push_back(journal.substr(0, size));
  damaged.push_back(journal.substr(0, journal.size() - 1));
  for (std::size_t at : {std::size_t{0}, std::size_t{9}, journal.size() / 2, journal.size() - 1}) {
    std::string flipped = journal;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x20);
    damaged.push_back(flipped);
  }
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(std::to_string(bytes.size()) + " bytes");
    DirectorySnapshot cut = before;
    cut[kJournalFile] = bytes;
    testing::restoreDirectory(dir.path(), cut);
    GameState loaded;
    loaded.directory = dir.path();
    loadWorld(loaded);
    expectSameDirectory(game(), gameView(before));
  }
}

TEST_F(GameDirectory, AStagedFileThatIsNotTheOneTheJournalNamesStopsTheLoadAndChangesNothing) {
  const std::string staged = "LASTYEAR.RLM.new";
  const std::string bytes = "the new file";
  const std::vector<std::uint8_t> journal = encodeJournal(
      {{JournalStep::replace, kLastYearFile, {}, static_cast<long long>(bytes.size()),
        crc32({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}), {}}});
  for (const std::string& found : {std::string("the new filE"), std::string("the new file!")}) {
    SCOPED_TRACE(found);
    std::ofstream(at(kJournalFile), std::ios::binary).write(reinterpret_cast<const char*>(journal.data()),
                                                            static_cast<std::streamsize>(journal.size()));
    std::ofstream(at(staged), std::ios::binary) << found;
    const DirectorySnapshot left = snapshotDirectory(dir.path());
    GameState loaded;
    loaded.directory = dir.path();
    try {
      loadWorld(loaded);
      ADD_FAILURE() << "the load must stop";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.report(), "Runtime error 100 at LASTYEAR.RLM.new.");
    }
    expectSameDirectory(snapshotDirectory(dir.path()), left);
  }
  // The one it names is renamed into place.
  std::ofstream(at(staged), std::ios::binary) << bytes;
  GameState loaded;
  loaded.directory = dir.path();
  loadWorld(loaded);
  EXPECT_EQ(testing::fileText(at(kLastYearFile)), bytes);
  EXPECT_FALSE(game().contains(kJournalFile));
  EXPECT_FALSE(std::filesystem::exists(at(staged)));
}

// A staged file the settle renames into place has its new name flushed
// with the directory before the journal is marked settled: a power cut
// after the mark must not find the old file under the name.
TEST_F(GameDirectory, TheSettlesRenameIsFlushedWithTheDirectoryBeforeTheJournalIsMarkedSettled) {
  const std::string bytes = "the new file";
  const std::vector<std::uint8_t> journal = encodeJournal(
      {{JournalStep::replace, kLastYearFile, {}, static_cast<long long>(bytes.size()),
        crc32({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}), {}}});
  std::ofstream(at(kJournalFile), std::ios::binary)
      .write(reinterpret_cast<const char*>(journal.data()), static_cast<std::streamsize>(journal.size()));
  std::ofstream(at("LASTYEAR.RLM.new"), std::ios::binary) << bytes;
  testing::RecordingFileSystem recording(dir.path());
  {
    const SubstituteFileSystem recorded(recording);
    GameState loaded;
    loaded.directory = dir.path();
    loadWorld(loaded);
  }
  const std::vector<FileOperation>& ops = recording.operations();
  const int kept = recording.startingFiles().at(kJournalFile);
  const auto renamed = std::find_if(ops.begin(), ops.end(), [](const FileOperation& op) {
    return op.kind == FileOperation::rename && op.name == "LASTYEAR.RLM.new" && op.to == kLastYearFile;
  });
  ASSERT_NE(renamed, ops.end());
  const auto directoryFlushed = std::find_if(
      renamed, ops.end(), [](const FileOperation& op) { return op.kind == FileOperation::flushDirectory; });
  const auto marked = std::find_if(
      renamed, ops.end(), [&](const FileOperation& op) { return op.kind == FileOperation::write && op.file == kept; });
  ASSERT_NE(marked, ops.end());
  EXPECT_LT(directoryFlushed - ops.begin(), marked - ops.begin()) << "the directory is flushed after the mark";
  EXPECT_EQ(testing::fileText(at(kLastYearFile)), bytes);
}

// A visit that changes a nation, a region and the world record.
void playAnotherMonth(GameState& visit) {
  visit.nation(1).setTreasury(888);
  visit.region(1).setMen(8);
  visit.world.setYear(2002);
  recomputeWorldPopulation(visit);
}

std::map<FileOperation::Kind, int> countKinds(const std::vector<FileOperation>& operations) {
  std::map<FileOperation::Kind, int> kinds;
  for (const FileOperation& op : operations) ++kinds[op.kind];
  return kinds;
}

// The save a caller waits for flushes the journal alone, written over the
// one the game keeps; the next load flushes what that save changed.
TEST_F(GameDirectory, AVisitsSaveFlushesTheKeptJournalAloneAndTheNextLoadFlushesTheFilesItWrote) {
  playAndSave();
  GameState visit;
  visit.directory = dir.path();
  loadWorld(visit);
  playAnotherMonth(visit);
  std::vector<FileOperation> saved;
  std::map<std::string, int> files;
  {
    testing::RecordingFileSystem recording(dir.path());
    const SubstituteFileSystem recorded(recording);
    saveWorld(visit);
    saved = recording.operations();
    files = recording.startingFiles();
  }
  const int journal = files.at(kJournalFile);
  using Kinds = std::map<FileOperation::Kind, int>;
  EXPECT_EQ(countKinds(saved), (Kinds{{FileOperation::write, 4}, {FileOperation::flush, 1}}));
  ASSERT_GE(saved.size(), 2u);
  EXPECT_EQ(saved[0].kind, FileOperation::write);
  EXPECT_EQ(saved[0].file, journal);
  EXPECT_EQ(saved[1].kind, FileOperation::flush);
  EXPECT_EQ(saved[1].file, journal);

  std::vector<FileOperation> loaded;
  {
    testing::RecordingFileSystem recording(dir.path());
    const SubstituteFileSystem recorded(recording);
    GameState next;
    next.directory = dir.path();
    loadWorld(next);
    EXPECT_EQ(next.nation(1).treasury(), 888);
    loaded = recording.operations();
  }
  // The three files flushed, then the journal marked settled; nothing
  // written again.
  std::set<int> flushed;
  for (const FileOperation& op : loaded)
    if (op.kind == FileOperation::flush) flushed.insert(op.file);
  EXPECT_EQ(flushed, (std::set<int>{files.at(kNationsFile), files.at(kRegionsFile), files.at(kWorldFile)}));
  EXPECT_EQ(countKinds(loaded),
            (Kinds{{FileOperation::write, 1}, {FileOperation::flush, 3}}));
  EXPECT_EQ(loaded.back().kind, FileOperation::write);
  EXPECT_EQ(loaded.back().file, journal);
  EXPECT_FALSE(game().contains(kJournalFile));
}

// The bytes a commit appends are set aside before its journal is written:
// a disk with room for the journal but not for them stops the commit before
// it is decided, and the journal holds nothing of it.
TEST_F(GameDirectory, AppendedBytesAreSetAsideBeforeTheJournalSoAFullDiskDecidesNothing) {
  completeInterruptedGameCommit(dir.path());
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  const std::vector<std::uint8_t> appended(4 * MessageRecord::kSize, 'm');
  const auto end = static_cast<long long>(std::filesystem::file_size(at(kMessagesFile)));
  auto append = [&] {
    GameDirectoryCommit commit(dir.path());
    commit.write(kMessagesFile, end, appended);
    commit.commit();
  };
  long long needed = 0;
  {
    testing::FaultyFileSystem disk;
    disk.setSpaceLeft(1LL << 40);
    const SubstituteFileSystem roomy(disk);
    append();
    needed = (1LL << 40) - disk.spaceLeft();
  }
  // The journal's growth fits in what is left once the bytes are set aside.
  ASSERT_GT(needed, static_cast<long long>(appended.size()));
  testing::restoreDirectory(dir.path(), before);
  try {
    testing::FaultyFileSystem disk;
    disk.setSpaceLeft(needed - 1);
    const SubstituteFileSystem full(disk);
    append();
    ADD_FAILURE() << "the full disk must stop the commit";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), 28);
  }
  // Not decided: the kept journal is what it was.
  expectSameDirectory(game(), gameView(before));
}

// A commit cut off while making its changes is completed by the run's next
// commit, as by a load: the journal's changes are made again where their
// bytes are not there (every change to the game files is a commit's).
TEST_F(GameDirectory, ACommitCutOffWhileMakingItsChangesIsCompletedByTheRunsNextCommit) {
  const std::vector<std::uint8_t> committed(MessageRecord::kSize, 'c');
  auto storeStart = [&] { return testing::fileText(at(kMessagesFile)).substr(0, committed.size()); };
  auto commitNations = [&](double treasury) {
    state.nation(1).setTreasury(treasury);
    GameDirectoryCommit commit(dir.path());
    stageWorldFiles(commit, state);
    commit.commit();
  };
  {
    GameDirectoryCommit commit(dir.path());
    commit.write(kMessagesFile, 0, std::vector<std::uint8_t>(MessageRecord::kSize, 'o'));
    commit.commit();
  }
  // Settled, the journal is written over (change 0) and flushed (1); the
  // first change after that fails: nothing of the journal is made yet.
  completeInterruptedGameCommit(dir.path());
  {
    testing::FaultyFileSystem disk;
    disk.failChange(2, EIO);
    const SubstituteFileSystem faulty(disk);
    GameDirectoryCommit commit(dir.path());
    commit.write(kMessagesFile, 0, committed);
    EXPECT_THROW(commit.commit(), RuntimeError);
  }
  EXPECT_EQ(storeStart(), std::string(MessageRecord::kSize, 'o'));
  commitNations(222);
  EXPECT_EQ(storeStart(), std::string(committed.begin(), committed.end()));
  // Settling the run's own kept journal makes nothing differ.
  const std::string nations = testing::fileText(at(kNationsFile));
  completeInterruptedGameCommit(dir.path());
  EXPECT_EQ(testing::fileText(at(kNationsFile)), nations);
  EXPECT_EQ(storeStart(), std::string(committed.begin(), committed.end()));
}

// Passes every call to the system's own, but the journal cannot be opened
// for writing, as when root made it and the door's account runs.
class JournalMadeByAnother : public testing::UnflushedFileSystem {
 public:
  int open(const char* path, int flags, mode_t mode) override {
    const bool journal = std::filesystem::path(path).filename() == kJournalFile;
    if (journal && (flags & O_ACCMODE) == O_RDWR) {
      errno = EACCES;
      return -1;
    }
    return UnflushedFileSystem::open(path, flags, mode);
  }
};

TEST_F(GameDirectory, AJournalThisAccountMayNotWriteIsReplacedByTheNextCommit) {
  playAndSave();
  JournalMadeByAnother another;
  const SubstituteFileSystem substituted(another);
  GameState visit;
  visit.directory = dir.path();
  loadWorld(visit);
  // The load could not mark it settled; its commit is made all the same.
  EXPECT_TRUE(game().contains(kJournalFile));
  playAnotherMonth(visit);
  // Held open, the old one's inode is not given to the new one.
  const int old = ::open(at(kJournalFile).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(old, 0);
  struct stat kept {};
  ASSERT_EQ(::fstat(old, &kept), 0);
  saveWorld(visit);
  ::close(old);
  struct stat made {};
  ASSERT_EQ(::stat(at(kJournalFile).c_str(), &made), 0);
  EXPECT_NE(made.st_ino, kept.st_ino);
  GameState next;
  next.directory = dir.path();
  loadWorld(next);
  EXPECT_EQ(next.nation(1).treasury(), 888);
  EXPECT_EQ(next.world.year(), 2002);
}

// A journal of another version of the game (the same start, another
// version byte) holds a commit this one can neither make nor drop: the
// load stops naming the journal, and leaves the directory as it was.
TEST_F(GameDirectory, AJournalOfAnotherVersionStopsTheLoadAndChangesNothing) {
  for (const std::uint8_t version : {0x01, 0x03, 0xFF}) {
    SCOPED_TRACE(version);
    std::vector<std::uint8_t> journal = encodeJournal({{JournalStep::write, kWorldFile, {}, 1, 0, {'2', '0'}}});
    journal[7] = version;
    std::ofstream(at(kJournalFile), std::ios::binary)
        .write(reinterpret_cast<const char*>(journal.data()), static_cast<std::streamsize>(journal.size()));
    const DirectorySnapshot left = snapshotDirectory(dir.path());
    GameState loaded;
    loaded.directory = dir.path();
    try {
      loadWorld(loaded);
      ADD_FAILURE() << "the load must stop";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.report(), "Runtime error 100 at REALMHLD.JNL.");
    }
    expectSameDirectory(snapshotDirectory(dir.path()), left);
  }
}

// A game cut off with a text journal (the format of version 0.1.0) is
// completed all the same.
TEST_F(GameDirectory, ATextJournalIsCompletedByTheNextLoad) {
  std::ofstream(at(kJournalFile), std::ios::binary) << "REALMHOLDS COMMIT\nLASTYEAR.RLM 3\nEND\n";
  std::ofstream(at("LASTYEAR.RLM.new"), std::ios::binary) << "abc";
  GameState loaded;
  loaded.directory = dir.path();
  loadWorld(loaded);
  EXPECT_EQ(testing::fileText(at(kLastYearFile)), "abc");
  EXPECT_FALSE(std::filesystem::exists(at(kJournalFile)));
  std::ofstream(at(kJournalFile), std::ios::binary) << "REALMHOLDS COMMIT\nLASTYEAR.RLM 3\n";
  try {
    loadWorld(loaded);
    ADD_FAILURE() << "a text journal cut short stops the load";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.report(), "Runtime error 100 at REALMHLD.JNL.");
  }
}

TEST_F(GameDirectory, WhatACommitCutOffBeforeItsJournalLeftIsRemovedByTheNextLoad) {
  const DirectorySnapshot before = snapshotDirectory(dir.path());
  for (const char* name : {"NATIONS.RLM.new", "THISYEAR.RLM.new", "REALMHLD.JNL.new", "REALMHLD.JNL"})
    std::ofstream(at(name), std::ios::binary) << "half a file";
  GameState loaded;
  loaded.directory = dir.path();
  loadWorld(loaded);
  expectSameDirectory(game(), gameView(before));
}

TEST(Journal, TextAndParseAgree) {
  const std::vector<JournalEntry> entries = {{"NATIONS.RLM", 8880}, {"THISYEAR.RLM", 0}};
  const std::string text = journalText(entries);
  EXPECT_EQ(text, "REALMHOLDS COMMIT\nNATIONS.RLM 8880\nTHISYEAR.RLM 0\nEND\n");
  EXPECT_EQ(parseJournal(text, kGameFiles), entries);
  EXPECT_EQ(parseJournal("REALMHOLDS COMMIT\nEND\n", kGameFiles), std::vector<JournalEntry>{});
  EXPECT_FALSE(parseJournal("", kGameFiles));
  EXPECT_FALSE(parseJournal("REALMHOLDS COMMIT\nNATIONS.RLM -5\nEND\n", kGameFiles));
  EXPECT_FALSE(parseJournal("REALMHOLDS COMMIT\nNATIONS.RLM 8880\nEND\nEND\n", kGameFiles));
  EXPECT_FALSE(parseJournal("REALMHOLDS COMMIT\nConfig.dor 10\nEND\n", kGameFiles));
}

TEST(Journal, EncodeAndDecodeAgreeAndOnlyGameFilesAreNamed) {
  const std::vector<JournalChange> changes = {
      {JournalStep::rollOver, kThisYearFile, kLastYearFile, 0, 0, {}},
      {JournalStep::replace, kThisYearFile, {}, 322, 0xDEADBEEF, {}},
      {JournalStep::write, kMessagesFile, {}, 165 * 7, 0, {1, 2, 3}},
      {JournalStep::setSize, kNationsFile, {}, 8880, 0, {}},
  };
  const std::vector<std::uint8_t> bytes = encodeJournal(changes);
  EXPECT_EQ(decodeJournal(bytes, kGameFiles, kJournalFile), changes);
  EXPECT_EQ(decodeJournal(encodeJournal({}), kGameFiles, kJournalFile), std::vector<JournalChange>{});
  struct Case {
    const char* name;
    JournalChange change;
  };
  const Case refused[] = {
      {"a file of no game", {JournalStep::write, "Config.dor", {}, 0, 0, {1}}},
      {"a path", {JournalStep::write, "../NATIONS.RLM", {}, 0, 0, {1}}},
      {"a roll-over onto itself", {JournalStep::rollOver, kThisYearFile, kThisYearFile, 0, 0, {}}},
      {"a second name on a write", {JournalStep::write, kWorldFile, kNationsFile, 0, 0, {1}}},
      {"bytes with a size", {JournalStep::setSize, kWorldFile, {}, 0, 0, {1}}},
      {"an offset past any game file", {JournalStep::write, kWorldFile, {}, 1LL << 41, 0, {1}}},
      {"a change of kind 0", {static_cast<JournalStep>(0), kWorldFile, {}, 0, 0, {}}},
      {"a change of kind 5", {static_cast<JournalStep>(5), kWorldFile, {}, 0, 0, {}}},
      {"a change of kind 255", {static_cast<JournalStep>(255), kWorldFile, {}, 0, 0, {}}},
  };
  // Whole journals (their checksums right) that no save writes: damaged.
  for (const Case& c : refused) {
    try {
      decodeJournal(encodeJournal({c.change}), kGameFiles, kJournalFile);
      ADD_FAILURE() << c.name << " was read as a commit";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.report(), "Runtime error 100 at REALMHLD.JNL.") << c.name;
    }
  }
  // Cut short, a journal is none, and no error.
  const std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 1);
  EXPECT_FALSE(decodeJournal(cut, kGameFiles, kJournalFile));
}

// The largest file a commit may make, to its last byte.
TEST(Journal, ChangesReachingTheLargestGameFileAreACommit) {
  const std::vector<JournalChange> changes = {
      {JournalStep::setSize, kMessagesFile, {}, kLargestGameFile, 0, {}},
      {JournalStep::write, kMessagesFile, {}, kLargestGameFile - 2, 0, {1, 2}},
  };
  EXPECT_EQ(decodeJournal(encodeJournal(changes), kGameFiles, kJournalFile), changes);
}

// A whole journal whose changes reach past any game file (crafted, or
// written by no save of this game) is never applied: the load stops with
// the report naming it, and the directory is as it was.
TEST_F(GameDirectory, AJournalReachingPastAnyGameFileStopsTheLoadAndChangesNothing) {
  struct Row {
    const char* what;
    JournalChange change;
  };
  const Row kRows[] = {
      {"a write at 2^40", {JournalStep::write, kMessagesFile, {}, 1LL << 40, 0, {1}}},
      {"a size of 2^40", {JournalStep::setSize, kMessagesFile, {}, 1LL << 40, 0, {}}},
      {"a size one past the largest file", {JournalStep::setSize, kTrashcanFile, {}, kLargestGameFile + 1, 0, {}}},
      {"a write ending one past it", {JournalStep::write, kMessagesFile, {}, kLargestGameFile - 1, 0, {1, 2}}},
      {"a write whose end wraps round", {JournalStep::write, kMessagesFile, {}, -1, 0, {1, 2}}},
      {"a staged file of 2^40 bytes", {JournalStep::replace, kLastYearFile, {}, 1LL << 40, 0, {}}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    const std::vector<std::uint8_t> journal = encodeJournal({row.change});
    std::ofstream(at(kJournalFile), std::ios::binary)
        .write(reinterpret_cast<const char*>(journal.data()), static_cast<std::streamsize>(journal.size()));
    std::map<std::string, std::uintmax_t> sizes;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      sizes[entry.path().filename().string()] = entry.file_size();
    const DirectorySnapshot left = snapshotDirectory(dir.path());
    GameState loaded;
    loaded.directory = dir.path();
    try {
      loadWorld(loaded);
      ADD_FAILURE() << "the load must stop";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.report(), "Runtime error 100 at REALMHLD.JNL.");
    }
    std::map<std::string, std::uintmax_t> after;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      after[entry.path().filename().string()] = entry.file_size();
    ASSERT_EQ(after, sizes);
    expectSameDirectory(snapshotDirectory(dir.path()), left);
  }
}

// A symlink planted under a staged name, or in a game file's place, never
// takes a save or the news to a file outside the game directory.
TEST_F(GameDirectory, NothingPlantedUnderAStagedNameIsFollowed) {
  testing::TempDir elsewhere;
  const std::filesystem::path victim = elsewhere.path() / "victim";
  std::ofstream(victim) << "not the game's";
  // A monthly turn into January stages all of these; a commit of all seven
  // files stands in for it.
  const char* names[] = {"NATIONS.RLM.new",  "REGIONS.RLM.new",  "WORLD.RLM.new",    "MESSAGES.RLM.new",
                         "TRASHCAN.RLM.new", "THISYEAR.RLM.new", "LASTYEAR.RLM.new", "REALMHLD.JNL"};
  std::filesystem::remove(at(kJournalFile));  // the one the fixture's commit kept
  for (const char* name : names) std::filesystem::create_symlink(victim, at(name));
  {
    GameDirectoryCommit commit(dir.path());
    for (const char* file : kGameFiles) {
      NewsLine line;
      line.setLine(file);
      commit.stage(file).append(line.bytes());
    }
    commit.commit();
  }
  EXPECT_EQ(testing::fileText(victim), "not the game's");
  for (const char* file : kGameFiles) {
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(at(file)))) << file;
    EXPECT_EQ(std::filesystem::file_size(at(file)), NewsLine::kSize) << file;
  }
  for (const char* name : names) {
    if (name == std::string(kJournalFile)) continue;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(at(name)))) << name;
  }
  // The journal, kept, is the game's own file in the symlink's place.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(at(kJournalFile))));
}

TEST_F(GameDirectory, AGameFileThatIsASymlinkOrAHardLinkIsNoGameFile) {
  testing::TempDir elsewhere;
  struct Case {
    const char* file;
    void (*operation)(GameState&);
  };
  const Case cases[] = {
      {kThisYearFile, [](GameState& s) { writeNews(s, "News"); saveWorld(s); }},
      {kThisYearFile, [](GameState& s) { startNewsMonth(s, 3); saveWorld(s); }},
      {kMessagesFile, [](GameState& s) { sendMessage(s, "Hello", 3, 7); saveWorld(s); }},
      {kTrashcanFile, [](GameState& s) { barCaller(s, "John Doe #1"); saveWorld(s); }},
      {kNationsFile, [](GameState& s) { loadWorld(s); }},
  };
  for (const bool hardLink : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.file) + (hardLink ? ", a hard link" : ", a symlink"));
      const std::filesystem::path outside = elsewhere.path() / c.file;
      std::filesystem::copy_file(at(c.file), outside, std::filesystem::copy_options::overwrite_existing);
      const std::string kept = testing::fileText(outside);
      std::filesystem::rename(at(c.file), dir.path() / "kept");
      if (hardLink)
        std::filesystem::create_hard_link(outside, at(c.file));
      else
        std::filesystem::create_symlink(outside, at(c.file));
      state.held = HeldWrites{};
      try {
        c.operation(state);
        ADD_FAILURE() << "a link is no game file";
      } catch (const RuntimeError& error) {
        EXPECT_EQ(error.report(), std::string("Runtime error 2 at ") + c.file + ".");
      }
      EXPECT_EQ(testing::fileText(outside), kept);
      std::filesystem::remove(at(c.file));
      std::filesystem::rename(dir.path() / "kept", at(c.file));
    }
  }
}

TEST_F(GameDirectory, AJournalThatIsASymlinkIsNotFollowed) {
  testing::TempDir elsewhere;
  // A journal elsewhere that would rename a planted nations file into place.
  std::ofstream(elsewhere.path() / "journal") << "REALMHOLDS COMMIT\nNATIONS.RLM 3\nEND\n";
  std::filesystem::remove(at(kJournalFile));  // the one the fixture's commit kept
  std::filesystem::create_symlink(elsewhere.path() / "journal", at(kJournalFile));
  std::ofstream(at("NATIONS.RLM.new")) << "abc";
  const std::string nations = testing::fileText(at(kNationsFile));
  GameState loaded;
  loaded.directory = dir.path();
  loadWorld(loaded);
  EXPECT_EQ(testing::fileText(at(kNationsFile)), nations);
  EXPECT_FALSE(std::filesystem::exists(at("NATIONS.RLM.new")));
  saveWorld(loaded);
  EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(at(kJournalFile))));
  EXPECT_EQ(testing::fileText(elsewhere.path() / "journal"), "REALMHOLDS COMMIT\nNATIONS.RLM 3\nEND\n");
}

TEST_F(GameDirectory, ASavedFileKeepsThePermissionsOfTheOneItReplaces) {
  ASSERT_EQ(chmod(at(kNationsFile).c_str(), 0664), 0);
  saveWorld(state);
  struct stat info {};
  ASSERT_EQ(stat(at(kNationsFile).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0664u);
}

// A save made as root keeps the files the door's account's, so that it can
// still write the barred names and the messages.
TEST_F(GameDirectory, ASaveMadeAsRootKeepsTheOwnerOfTheFileItReplaces) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another account";
  constexpr uid_t kDoorAccount = 4321;
  constexpr gid_t kDoorGroup = 4322;
  ASSERT_EQ(chown(at(kNationsFile).c_str(), kDoorAccount, kDoorGroup), 0);
  ASSERT_EQ(chmod(at(kNationsFile).c_str(), 0640), 0);
  saveWorld(state);
  struct stat info {};
  ASSERT_EQ(stat(at(kNationsFile).c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kDoorAccount);
  EXPECT_EQ(info.st_gid, kDoorGroup);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // A file that was root's own stays root's.
  ASSERT_EQ(stat(at(kRegionsFile).c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 0u);
}

}  // namespace
}  // namespace realm
