#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/files/checksum.hpp"
#include "platform/files/directory_commit_steps.hpp"
#include "platform/files/file_system.hpp"
#include "platform/files/file_writes.hpp"
#include "platform/files/regular_file.hpp"
#include "platform/files/runtime_error.hpp"
#include "platform/signals/hangup_signal.hpp"

// The settle: the commit a kept journal holds made on disk before the
// journal is written over or any of the files is read.

namespace realm {

namespace commit_steps {

namespace {

// The world files and a month's news and messages take some tens of
// kilobytes; a journal far beyond that is none of ours.
constexpr std::size_t kLongestJournal = 64u << 20;

// The journal at the start of the file `journal`, or nothing when no
// regular file has the name. A text journal is the whole file, a
// binary one (version byte 0x02) its length's worth; for anything else its first bytes, which
// decode as no journal (or one of another version).
std::optional<std::vector<std::uint8_t>> readJournal(const std::filesystem::path& path, const std::string& journal) {
  const int fd = openRegularFile(path, O_RDONLY | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT || errno == ELOOP) return std::nullopt;
    throw RuntimeError(errno, journal);
  }
  const ClosedAtEnd closed{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw RuntimeError(errno, journal);
  const auto size = static_cast<std::size_t>(info.st_size);
  const std::vector<std::uint8_t> start = readBytesAt(fd, 0, kJournalHeaderBytes, journal);
  const std::string_view head(reinterpret_cast<const char*>(start.data()), start.size());
  const bool text = startsLikeTextJournal(head);
  const std::size_t length = text ? size : journalLength(start, size).value_or(start.size());
  if (length > kLongestJournal) throw RuntimeError(kShortRead, journal);
  return readBytesAt(fd, 0, length, journal);
}

// What commits cut off before their journals were flushed left: staged
// files. Removing them is housekeeping only, so a name that cannot be
// removed is left. The directory is listed once and only what is there is
// removed.
void removeStagedFiles(const std::filesystem::path& directory, const std::string& journal,
                       std::span<const char* const> names) {
  std::error_code error;
  std::filesystem::directory_iterator entries(directory, error);
  if (error) return;
  std::vector<std::filesystem::path> leftovers;
  for (const std::filesystem::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    bool leftover = name == stagedName(journal);
    for (const char* file : names) leftover = leftover || name == stagedName(file);
    if (leftover) leftovers.push_back(entry.path());
  }
  for (const std::filesystem::path& path : leftovers) fileSystem().unlink(path.c_str());
}

// A staged file a journal names is the one it describes, or already
// renamed; anything else is damage the journal cannot mend.
void checkStaged(const std::filesystem::path& directory, const JournalChange& change) {
  const std::string staged = stagedName(change.name);
  const std::optional<std::string> bytes = readSmallFileWhole(directory / staged, kLongestJournal, staged);
  if (!bytes) {
    if (entryStatus(directory / staged, staged).exists) throw RuntimeError(kShortRead, staged);
    return;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
  if (static_cast<long long>(bytes->size()) != change.offset || crc32({data, bytes->size()}) != change.checksum)
    throw RuntimeError(kShortRead, staged);
}

}  // namespace

// Makes on disk the commit a kept journal holds: its changes made again
// (where their bytes are not there already: every change to these files is
// made by a commit, so a journal's own bytes are the ones to have), every
// file they changed flushed, and the directory after a rename; then the
// journal is marked settled. A text journal is completed and removed. A
// journal not whole was written over a settled one by a
// commit cut off before its flush: no commit, and removed.
void settleJournal(const std::filesystem::path& directory, const std::string& journal,
                   std::span<const char* const> names) {
  const FileWriteSection writing;
  const std::filesystem::path path = directory / journal;
  const std::optional<std::vector<std::uint8_t>> bytes = readJournal(path, journal);
  if (!bytes) {
    // A symlink, a FIFO: nothing of ours.
    if (entryStatus(path, journal).exists) removeEntryIfPresent(path, journal);
    return;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (isTextJournal(text)) {
    settleTextJournal(directory, journal, text, names);
    return;
  }
  const std::optional<std::vector<JournalChange>> changes = decodeJournal(*bytes, names, journal);
  if (!changes) {
    removeEntryIfPresent(path, journal);
    return;
  }
  if (changes->empty()) return;
  for (const JournalChange& change : *changes)
    if (change.step == JournalStep::replace) checkStaged(directory, change);
  OpenFiles files(directory);
  const bool renamed = applyChanges(directory, journal, *changes, files, true);
  files.flushAll();
  // A new journal's name is flushed before the journal can be whole.
  if (renamed) syncDirectory(directory, journal);
  // One this account may not write (made by another) stays as it is: its
  // changes are made, and the next commit puts a journal of its own there.
  const ClosedAtEnd kept{openOwnFile(path, O_RDWR)};
  if (kept.fd >= 0) markJournalSettled(kept.fd, journal, replacesFiles(*changes));
}

}  // namespace commit_steps

void completeInterruptedCommit(const std::filesystem::path& directory, const std::string& journal,
                               std::span<const char* const> names) {
  commit_steps::settleJournal(directory, journal, names);
  commit_steps::removeStagedFiles(directory, journal, names);
}

}  // namespace realm
