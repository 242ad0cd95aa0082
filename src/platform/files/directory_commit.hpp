#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/commit_journal.hpp"
#include "platform/files/file_writes.hpp"

// Several files of one directory changed in one atomic step, each keeping
// its name and format:
//  1. Stage. The commit gathers its changes: bytes written in place (the
//     records that differ, the records appended; disk space past a file's
//     end is set aside now), and whole new files written beside the old
//     ones as NAME.new and flushed. Nothing the directory's readers see
//     has changed.
//  2. Journal. Every change, with the bytes written in place, goes into the
//     journal (platform/commit_journal.hpp), which is written, flushed, and
//     its name flushed with the directory. That flush is the commit.
//  3. Make the changes: the renames (a roll-over first, flushed with the
//     directory before the file that takes its place), the writes, then a
//     flush of every file written (and of the directory after a rename).
//  4. Remove the journal. Its removal is not flushed: a journal that comes
//     back after a power cut makes again changes that are on disk already,
//     and it can come back only while nothing since has been flushed (the
//     next commit's flush of the directory takes the removal with it), so
//     what it writes over was never on disk for sure either.
// A run cut off before the commit leaves the old files (and maybe staged
// files and a journal that is not whole, which the next run removes); one
// cut off after it leaves the journal, which the next run completes before
// it reads any of the files.

namespace realm {

// One file the journal of an earlier release names, and the size of its
// staged version (a text journal "REALMHOLDS COMMIT", "NAME SIZE" lines,
// "END"); a commit cut off by that release is completed by this one.
struct JournalEntry {
  std::string name;
  long long size = 0;
  bool operator==(const JournalEntry&) const = default;
};
std::string journalText(const std::vector<JournalEntry>& entries);
std::optional<std::vector<JournalEntry>> parseJournal(std::string_view text, std::span<const char* const> names);

// The files of the directory a commit has open, by name, each opened once.
class OpenFiles {
 public:
  explicit OpenFiles(std::filesystem::path directory) : directory_(std::move(directory)) {}
  OpenFiles(const OpenFiles&) = delete;
  OpenFiles& operator=(const OpenFiles&) = delete;
  ~OpenFiles();

  // The descriptor of the directory's own regular file `name` (opened for
  // reading and writing), or -1 when there is none (missing, or a symlink,
  // a hard link, a FIFO in its place).
  int find(const std::string& name);
  // The same, but a missing file stops with RuntimeError 2.
  int open(const std::string& name);
  // The size of file `name` (found).
  long long size(const std::string& name);
  // Marks `name` written; flushAll() flushes it.
  void written(const std::string& name) { files_.at(name).written = true; }
  // Flushes every file written, and closes all.
  void flushAll();
  // Forgets the descriptor of `name` (renamed away), flushing it first
  // when it was written.
  void forget(const std::string& name);
  // How far the commit has set space aside in `name` already.
  long long& reservedTo(const std::string& name) { return files_.at(name).reservedTo; }

 private:
  struct File {
    int fd = -1;
    bool written = false;
    long long reservedTo = 0;
  };
  std::filesystem::path directory_;
  std::map<std::string, File> files_;
};

class DirectoryCommit {
 public:
  // A commit of files of `names` (kept, not copied: they must outlive the
  // commit) in `directory`, journalled as `journal`. A journal left there
  // is completed first.
  DirectoryCommit(std::filesystem::path directory, std::string journal, std::span<const char* const> names);
  DirectoryCommit(const DirectoryCommit&) = delete;
  DirectoryCommit& operator=(const DirectoryCommit&) = delete;
  // A commit that did not reach its journal removes its staged files.
  ~DirectoryCommit();

  // Starts the whole new version of file `name` (one of `names`, once),
  // empty; write it through the returned file. Failures name the file.
  NewFile& stage(const char* name);
  // The file `name` is to hold `bytes`, records of `recordSize` bytes: the
  // records that differ from the file's are written in place, and a longer
  // file is cut. One that is not the directory's own regular file is
  // staged whole instead (and so replaced).
  void update(const char* name, std::span<const std::uint8_t> bytes, std::size_t recordSize);
  // Writes `bytes` at `offset` of file `name`, which must exist (after a
  // rollOver: the file that then has the name).
  void write(const char* name, long long offset, std::span<const std::uint8_t> bytes);
  // The file `from` takes the name `to`, replacing it, before the staged
  // new version of `from` takes its place (stage `from` too).
  void rollOver(const char* from, const char* to);
  // The size of file `name` now, or nothing when there is no regular file
  // of that name of the directory's own.
  std::optional<long long> sizeOf(const char* name);

  // Makes every change at once. A failure before the journal's flush
  // leaves the old files and removes what was staged; a failure after it
  // leaves the journal for the next run to complete.
  void commit();

 private:
  void checkName(const char* name) const;
  const char* holderOf(const char* name) const;

  std::filesystem::path directory_;
  std::string journal_;
  std::span<const char* const> names_;
  OpenFiles files_;
  std::vector<std::pair<std::string, std::unique_ptr<NewFile>>> staged_;
  std::vector<JournalChange> rollOvers_;
  std::vector<JournalChange> changes_;
  bool journalWritten_ = false;
  bool committed_ = false;
};

// Completes a commit of `directory` that was cut off after its journal was
// flushed; without a whole journal, removes what a commit cut off before
// left behind (staged files, a journal that is not whole). Run once, before
// any of the files is read. A staged file the journal names that is not the
// one it describes stops with RuntimeError 100 naming it.
void completeInterruptedCommit(const std::filesystem::path& directory, const std::string& journal,
                               std::span<const char* const> names);

}  // namespace realm
