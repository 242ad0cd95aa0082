#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_writes.hpp"

// Several files of one directory replaced in one atomic step. The new
// version of every file is staged beside the old one as NAME.new and
// flushed; then a journal listing the staged files is written, flushed and
// renamed into place. That rename is the commit: the staged files are then
// renamed over the old ones and the journal is removed. A run cut off before
// the journal's rename leaves the old files (and staged files that the next
// run removes); one cut off after it leaves the journal, which the next run
// completes before it reads any of the files. Each file keeps its own name
// and format; only the journal is new.

namespace realm {

// One file the journal names, and the size of its staged version.
struct JournalEntry {
  std::string name;
  long long size = 0;
  bool operator==(const JournalEntry&) const = default;
};

// The journal's text: "REALMHOLDS COMMIT", one line "NAME SIZE" per staged
// file, "END", each line ended by a line feed.
std::string journalText(const std::vector<JournalEntry>& entries);
// The entries of a journal's text, or nothing when it is not a whole journal
// naming only files of `names`, each once.
std::optional<std::vector<JournalEntry>> parseJournal(std::string_view text, std::span<const char* const> names);

class DirectoryCommit {
 public:
  // A commit of files of `names` (kept, not copied: they must outlive the
  // commit) in `directory`, journalled as `journal`. An earlier commit that
  // was cut off is completed first.
  DirectoryCommit(std::filesystem::path directory, std::string journal, std::span<const char* const> names);
  DirectoryCommit(const DirectoryCommit&) = delete;
  DirectoryCommit& operator=(const DirectoryCommit&) = delete;
  // A commit that did not reach its journal removes its staged files.
  ~DirectoryCommit();

  // Starts the new version of file `name` (one of `names`, once), empty;
  // write it through the returned file. Failures name the file itself.
  NewFile& stage(const char* name);
  // Makes every staged file current at once. A failure before the journal's
  // rename leaves the old files and removes the staged ones; a failure after
  // it leaves the journal for the next run to complete.
  void commit();

 private:
  std::filesystem::path directory_;
  std::string journal_;
  std::span<const char* const> names_;
  std::vector<std::pair<std::string, std::unique_ptr<NewFile>>> staged_;
  std::unique_ptr<NewFile> journalFile_;
  bool committed_ = false;
};

// Completes a commit of `directory` that was cut off after its journal was
// written; with no journal, removes what a commit cut off before it left
// behind. Run before any of the files is read. A journal that is not whole,
// or a staged file it names that is not the one it describes, stops with
// RuntimeError 100 naming it.
void completeInterruptedCommit(const std::filesystem::path& directory, const std::string& journal,
                               std::span<const char* const> names);

}  // namespace realm
