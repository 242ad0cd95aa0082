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
//  1. Settle. The journal (platform/files/commit_journal.hpp) is one file kept
//     between commits; before it is written over, the commit it holds is
//     made on disk (its changes made again where they are not there, the
//     files flushed, the directory flushed).
//  2. Stage. The commit gathers its changes: bytes written in place (the
//     records that differ, the records appended; disk space past a file's
//     end is set aside now), and whole new files written beside the old
//     ones as NAME.new and flushed. Nothing the directory's readers see
//     has changed.
//  3. Journal. Every change, with the bytes written in place, is written
//     over the journal, which is flushed (and its name with the directory
//     when it was made now). That flush is the commit.
//  4. Make the changes: the renames (a roll-over first, flushed with the
//     directory before the file that takes its place), then the writes.
//     They are not flushed: the journal holds them until the next commit
//     or the next load settles it. A commit with renames settles itself at
//     once.
// A run cut off before the commit leaves the old files (and maybe staged
// files and a journal that is not whole, which the next run removes); one
// cut off after it, or a power cut, leaves the journal, which the next run
// settles before it reads any of the files.

namespace realm {

// One file a text journal names, and the size of its staged version (the
// oldest journal: "REALMHOLDS COMMIT", "NAME SIZE" lines, "END"); a text
// journal a load finds is completed like any other.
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
  // commit) in `directory`, journalled as `journal`. The journal there is
  // settled first.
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
  // rollOver: the file that then has the name). Bytes past
  // kLargestGameFile are RuntimeError 27 (EFBIG), before anything is made.
  void write(const char* name, long long offset, std::span<const std::uint8_t> bytes);
  // The file `from` takes the name `to`, replacing it, before the staged
  // new version of `from` takes its place (stage `from` too).
  void rollOver(const char* from, const char* to);
  // The size of file `name` now, or nothing when there is no regular file
  // of that name of the directory's own.
  std::optional<long long> sizeOf(const char* name);
  // True once anything is staged or written: a commit without changes
  // writes nothing at all.
  bool hasChanges() const { return !staged_.empty() || !changes_.empty() || !rollOvers_.empty(); }

  // Makes every change at once. A failure before the journal's flush
  // leaves the old files and removes what was staged; a failure after it
  // leaves the journal for the next run to settle.
  void commit();

 private:
  void checkName(const char* name) const;
  // Writes `bytes` over the kept journal (or a new one) and flushes it.
  void writeJournal(std::span<const std::uint8_t> bytes);
  const char* holderOf(const char* name) const;

  std::filesystem::path directory_;
  std::string journal_;
  std::span<const char* const> names_;
  OpenFiles files_;
  std::vector<std::pair<std::string, std::unique_ptr<NewFile>>> staged_;
  std::vector<JournalChange> rollOvers_;
  std::vector<JournalChange> changes_;
  int journalFd_ = -1;
  bool journalWritten_ = false;
  bool committed_ = false;
};

// Settles the journal of `directory`: a commit it holds is made on disk
// (completed, when a run was cut off while making it); a journal that is
// not whole is removed, and so are the staged files commits cut off before
// their journals left. Run once, before any of the files is read. A staged
// file the journal names that is not the one it describes stops with
// RuntimeError 100 naming it.
void completeInterruptedCommit(const std::filesystem::path& directory, const std::string& journal,
                               std::span<const char* const> names);

}  // namespace realm
