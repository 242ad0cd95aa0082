#include <algorithm>
#include <cerrno>

#include "platform/files/directory_commit_steps.hpp"
#include "platform/files/file_writes.hpp"
#include "platform/files/runtime_error.hpp"

// Making a journal's changes, for the commit that wrote it and for the
// settle of one found.

namespace realm::commit_steps {

namespace {

// The same bytes are at `offset` of `fd` already.
bool holdsBytes(int fd, long long offset, const std::vector<std::uint8_t>& bytes, const std::string& name) {
  return readBytesAt(fd, offset, bytes.size(), name) == bytes;
}

}  // namespace

bool isOneOf(std::string_view name, std::span<const char* const> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* known) { return name == known; });
}

std::vector<std::uint8_t> readBytesAt(int fd, long long offset, std::size_t count, const std::string& name) {
  std::vector<std::uint8_t> bytes(count);
  std::size_t got = 0;
  while (got < count) {
    const auto at = static_cast<off_t>(offset + static_cast<long long>(got));
    const ssize_t n = ::pread(fd, bytes.data() + got, count - got, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw RuntimeError(errno, name);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

// Writes over the kept journal's start a journal of no changes: every
// commit it held is made and on disk. Flushed only when `flush`: a mark
// lost leaves a journal whose changes are all made, and making them again
// changes nothing, except for renames, which would take a later commit's
// staged files for their own; so a journal holding renames is settled with
// a flush.
void markJournalSettled(int fd, const std::string& journal, bool flush) {
  int error = 0;
  if (!writeAllBytesAt(fd, 0, encodeJournal({}), &error)) throw RuntimeError(error, journal);
  if (flush) syncFileData(fd, journal);
}

// Makes the journal's changes, in order; each gives the same result made
// once or again. Made `again` (from a journal found), a write whose bytes
// are there already is not made, so a file written back to the disk long
// since is not written twice. Every file changed is marked for the flush,
// also one whose bytes were there: they may not be on disk yet. True when
// a staged file was renamed.
bool applyChanges(const std::filesystem::path& directory, const std::string& journal,
                  const std::vector<JournalChange>& changes, OpenFiles& files, bool again) {
  bool renamed = false;
  for (const JournalChange& change : changes) {
    const std::filesystem::path path = directory / change.name;
    const std::string staged = stagedName(change.name);
    switch (change.step) {
      case JournalStep::rollOver:
        // Done once the staged replacement has taken the name.
        if (entryStatus(directory / staged, staged).exists && entryStatus(path, change.name).exists) {
          files.forget(change.name);
          files.forget(change.other);
          renameEntry(path, directory / change.other, change.name);
          // On disk before the new file takes the old one's name, so that a
          // power cut cannot lose the old file.
          syncDirectory(directory, journal);
        }
        break;
      case JournalStep::replace:
        if (entryStatus(directory / staged, staged).exists) {
          files.forget(change.name);
          renameEntry(directory / staged, path, change.name);
          renamed = true;
        }
        break;
      case JournalStep::write: {
        const int fd = files.open(change.name);
        files.written(change.name);
        if (again && holdsBytes(fd, change.offset, change.bytes, change.name)) break;
        int error = 0;
        if (!writeAllBytesAt(fd, change.offset, change.bytes, &error)) throw RuntimeError(error, change.name);
        break;
      }
      case JournalStep::setSize:
        setFileSize(files.open(change.name), change.offset, change.name);
        files.written(change.name);
        break;
    }
  }
  return renamed;
}

bool replacesFiles(const std::vector<JournalChange>& changes) {
  return std::any_of(changes.begin(), changes.end(), [](const JournalChange& change) {
    return change.step == JournalStep::replace || change.step == JournalStep::rollOver;
  });
}

}  // namespace realm::commit_steps
