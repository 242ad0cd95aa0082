#include "platform/files/directory_commit.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "platform/files/directory_commit_steps.hpp"
#include "platform/files/file_system.hpp"
#include "platform/files/game_file_size.hpp"
#include "platform/files/regular_file.hpp"
#include "platform/files/runtime_error.hpp"

// The commit: its staging, its journal's write and the making of its
// changes (the protocol is told in directory_commit.hpp).

namespace realm {

using commit_steps::applyChanges;
using commit_steps::isOneOf;
using commit_steps::markJournalSettled;
using commit_steps::readBytesAt;
using commit_steps::replacesFiles;
using commit_steps::settleJournal;
using commit_steps::stagedName;

DirectoryCommit::DirectoryCommit(std::filesystem::path directory, std::string journal,
                                 std::span<const char* const> names)
    : directory_(std::move(directory)), journal_(std::move(journal)), names_(names), files_(directory_) {
  // The journal is written over only once what it holds is on disk.
  settleJournal(directory_, journal_, names_);
}

DirectoryCommit::~DirectoryCommit() {
  if (journalFd_ >= 0) ::close(journalFd_);
  if (committed_) return;
  for (auto& [name, file] : staged_) file->discard();
  // Written but not flushed, or flushed in part: no commit for a later load.
  if (journalWritten_) fileSystem().unlink((directory_ / journal_).c_str());
}

void DirectoryCommit::checkName(const char* name) const {
  if (!isOneOf(name, names_)) throw std::invalid_argument(std::string("no such file to commit: ") + name);
}

const char* DirectoryCommit::holderOf(const char* name) const {
  for (const JournalChange& roll : rollOvers_)
    if (roll.other == name) return roll.name.c_str();
  return name;
}

NewFile& DirectoryCommit::stage(const char* name) {
  checkName(name);
  const bool again = std::any_of(staged_.begin(), staged_.end(), [&](const auto& s) { return s.first == name; });
  if (again) throw std::invalid_argument(std::string("staged twice: ") + name);
  staged_.emplace_back(name, std::make_unique<NewFile>(directory_ / stagedName(name), name, directory_ / name));
  return *staged_.back().second;
}

void DirectoryCommit::update(const char* name, std::span<const std::uint8_t> bytes, std::size_t recordSize) {
  checkName(name);
  const int fd = files_.find(name);
  if (fd < 0) {
    stage(name).append(bytes);
    return;
  }
  const long long size = files_.size(name);
  const std::size_t held = std::min(bytes.size(), static_cast<std::size_t>(size));
  const std::vector<std::uint8_t> current = readBytesAt(fd, 0, held, name);
  if (current.size() != held) throw RuntimeError(kShortRead, name);
  // Runs of records that differ (or are not there yet), each one write.
  auto differs = [&](std::size_t at) {
    const std::size_t end = std::min(at + recordSize, bytes.size());
    return end > current.size() || !std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                                bytes.begin() + static_cast<std::ptrdiff_t>(end),
                                                current.begin() + static_cast<std::ptrdiff_t>(at));
  };
  for (std::size_t at = 0; at < bytes.size();) {
    if (!differs(at)) {
      at += recordSize;
      continue;
    }
    std::size_t end = at;
    while (end < bytes.size() && differs(end)) end += recordSize;
    end = std::min(end, bytes.size());
    write(name, static_cast<long long>(at), bytes.subspan(at, end - at));
    at = end;
  }
  if (size > static_cast<long long>(bytes.size()))
    changes_.push_back({JournalStep::setSize, name, {}, static_cast<long long>(bytes.size()), 0, {}});
}

void DirectoryCommit::write(const char* name, long long offset, std::span<const std::uint8_t> bytes) {
  checkName(name);
  if (bytes.empty()) return;
  const std::string holder = holderOf(name);
  files_.open(holder);
  const long long end = offset + static_cast<long long>(bytes.size());
  // A journal reaching past the largest game file is damaged when read
  // back: a commit never writes one.
  if (offset < 0 || end > kLargestGameFile) throw RuntimeError(EFBIG, holder);
  long long& reserved = files_.reservedTo(holder);
  const long long from = std::max({offset, files_.size(holder), reserved});
  if (end > from) reserveSpace(files_.open(holder), from, end - from, holder);
  reserved = std::max(reserved, end);
  changes_.push_back({JournalStep::write, name, {}, offset, 0, {bytes.begin(), bytes.end()}});
}

void DirectoryCommit::rollOver(const char* from, const char* to) {
  checkName(from);
  checkName(to);
  rollOvers_.push_back({JournalStep::rollOver, from, to, 0, 0, {}});
}

std::optional<long long> DirectoryCommit::sizeOf(const char* name) {
  checkName(name);
  if (files_.find(name) < 0) return std::nullopt;
  return files_.size(name);
}

void DirectoryCommit::commit() {
  for (const JournalChange& roll : rollOvers_)
    if (std::none_of(staged_.begin(), staged_.end(), [&](const auto& s) { return s.first == roll.name; }))
      throw std::invalid_argument("a roll-over without the new file: " + roll.name);
  // The roll-overs, then the staged files' renames, then the writes.
  std::vector<JournalChange> changes = rollOvers_;
  for (auto& [name, file] : staged_) {
    file->finish();
    changes.push_back({JournalStep::replace, name, {}, file->size(), file->checksum(), {}});
  }
  changes.insert(changes.end(), changes_.begin(), changes_.end());
  // Nothing differs: nothing to write, nothing to flush.
  if (changes.empty()) {
    committed_ = true;
    return;
  }
  writeJournal(encodeJournal(changes));
  committed_ = true;
  const bool renames = replacesFiles(changes);
  applyChanges(directory_, journal_, changes, files_, false);
  if (!renames) return;
  // Settled at once (markJournalSettled says why). Any other journal is
  // settled by the next commit or the next load, which flush the files
  // then: until the journal is written over, it holds the commit.
  files_.flushAll();
  syncDirectory(directory_, journal_);
  markJournalSettled(journalFd_, journal_, true);
}

void DirectoryCommit::writeJournal(std::span<const std::uint8_t> bytes) {
  const std::filesystem::path path = directory_ / journal_;
  journalFd_ = openOwnFile(path, O_RDWR);
  const bool kept = journalFd_ >= 0;
  if (!kept) {
    // None yet, or one not to be written through (a link) or that this
    // account may not write: a new one.
    if (errno != ENOENT && errno != ELOOP && errno != EMLINK && errno != EACCES && errno != EPERM)
      throw RuntimeError(errno, journal_);
    removeEntryIfPresent(path, journal_);
    journalFd_ = createFile(path, journal_);
  }
  journalWritten_ = true;
  // The staged files' names, and a new journal's, on disk before the
  // journal can be: a journal without them would take their renames for
  // made.
  if (!kept || !staged_.empty()) syncDirectory(directory_, journal_);
  int error = 0;
  if (!writeAllBytesAt(journalFd_, 0, bytes, &error)) throw RuntimeError(error, journal_);
  // The commit.
  syncFileData(journalFd_, journal_);
}

}  // namespace realm
