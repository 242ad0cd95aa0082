#include "platform/files/directory_commit.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <stdexcept>

#include "platform/files/checksum.hpp"
#include "platform/files/file_system.hpp"
#include "platform/files/game_file_size.hpp"
#include "platform/signals/hangup_signal.hpp"
#include "platform/files/regular_file.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm {

namespace {

constexpr std::string_view kTextHeader = "REALMHOLDS COMMIT";
constexpr std::string_view kTextEnd = "END";
// The world files and a month's news and messages take some tens of
// kilobytes; a journal far beyond that is none of ours.
constexpr std::size_t kLongestJournal = 64u << 20;

std::string stagedName(std::string_view name) { return std::string(name) + ".new"; }

// Closes a descriptor however the scope is left.
struct ClosedAtEnd {
  int fd;
  ~ClosedAtEnd() {
    if (fd >= 0) ::close(fd);
  }
};

bool isOneOf(std::string_view name, std::span<const char* const> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* known) { return name == known; });
}

std::optional<JournalEntry> parseEntry(std::string_view line, std::span<const char* const> names) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  JournalEntry entry{std::string(line.substr(0, blank)), 0};
  const std::string_view digits = line.substr(blank + 1);
  if (!isOneOf(entry.name, names) || digits.empty() || digits.size() > 18) return std::nullopt;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), entry.size);
  if (error != std::errc() || end != digits.data() + digits.size() || entry.size < 0) return std::nullopt;
  return entry;
}

// The bytes of `fd` from `offset`, `count` of them or fewer at its end.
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

// The journal at the start of the file `journal`, or nothing when no
// regular file has the name. A text or whole-file journal is the whole
// file, one that gives its length that length's worth; for anything else its
// first bytes, which decode as no journal.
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
  const bool text = !head.empty() && kTextHeader.starts_with(head);
  const std::size_t length = text ? size : journalLength(start, size).value_or(start.size());
  if (length > kLongestJournal) throw RuntimeError(kShortRead, journal);
  return readBytesAt(fd, 0, length, journal);
}

// Writes over the kept journal's start a journal of no changes: every
// commit it held is made and on disk. Flushed only when `flush`: a mark
// lost leaves a journal whose changes are all made, and making them again
// changes nothing, except for renames, which would take a later commit's
// staged files for their own; so a journal holding renames is settled with
// a flush.
void markJournalSettled(int fd, const std::string& journal, bool flush) {
  int error = 0;
  if (!writeAllBytesAt(fd, 0, encodeJournal({}), true, &error)) throw RuntimeError(error, journal);
  if (flush) syncFileData(fd, journal);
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

// The same bytes are at `offset` of `fd` already.
bool holdsBytes(int fd, long long offset, const std::vector<std::uint8_t>& bytes, const std::string& name) {
  return readBytesAt(fd, offset, bytes.size(), name) == bytes;
}

// A text journal (the oldest format): the staged files renamed over the
// old ones, each step flushed before the next.
void finishTextJournal(const std::filesystem::path& directory, const std::string& journal,
                       const std::vector<JournalEntry>& entries) {
  for (const JournalEntry& entry : entries) {
    const std::string staged = stagedName(entry.name);
    const EntryStatus status = entryStatus(directory / staged, staged);
    if (status.exists && (!status.regular || status.size != entry.size)) throw RuntimeError(kShortRead, staged);
  }
  for (const JournalEntry& entry : entries) {
    const std::filesystem::path staged = directory / stagedName(entry.name);
    if (entryStatus(staged, entry.name).exists) renameEntry(staged, directory / entry.name, entry.name);
  }
  syncDirectory(directory, journal);
  removeEntryIfPresent(directory / journal, journal);
  syncDirectory(directory, journal);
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
        if (!writeAllBytesAt(fd, change.offset, change.bytes, true, &error)) throw RuntimeError(error, change.name);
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

// Makes on disk the commit a kept journal holds: its changes made again
// (where their bytes are not there already: every change to these files is
// made by a commit, so a journal's own bytes are the ones to have), every
// file they changed flushed, and the directory after a rename; then the journal is marked settled. A whole-file
// journal is settled alike; a text journal is completed
// and removed. A journal not whole was written over a settled one by a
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
  if (text.starts_with(kTextHeader)) {
    const std::optional<std::vector<JournalEntry>> entries = parseJournal(text, names);
    if (!entries) throw RuntimeError(kShortRead, journal);
    finishTextJournal(directory, journal, *entries);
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
  // A commit flushes a new journal's name before the journal can be whole;
  // a whole-file journal's name was flushed after, and a run cut off between
  // the two left a journal whose name may still be lost.
  if (renamed || isWholeFileJournal(*bytes)) syncDirectory(directory, journal);
  // One this account may not write (made by another) stays as it is: its
  // changes are made, and the next commit puts a journal of its own there.
  const ClosedAtEnd kept{openOwnFile(path, O_RDWR)};
  if (kept.fd >= 0) markJournalSettled(kept.fd, journal, replacesFiles(*changes));
}

}  // namespace

std::string journalText(const std::vector<JournalEntry>& entries) {
  std::string text = std::string(kTextHeader) + "\n";
  for (const JournalEntry& entry : entries) text += entry.name + " " + std::to_string(entry.size) + "\n";
  return text + std::string(kTextEnd) + "\n";
}

std::optional<std::vector<JournalEntry>> parseJournal(std::string_view text, std::span<const char* const> names) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  if (lines.size() < 2 || lines.front() != kTextHeader || lines.back() != kTextEnd) return std::nullopt;
  std::vector<JournalEntry> entries;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    std::optional<JournalEntry> entry = parseEntry(lines[i], names);
    if (!entry) return std::nullopt;
    for (const JournalEntry& earlier : entries)
      if (earlier.name == entry->name) return std::nullopt;
    entries.push_back(*entry);
  }
  return entries;
}

OpenFiles::~OpenFiles() {
  for (auto& [name, file] : files_)
    if (file.fd >= 0) ::close(file.fd);
}

int OpenFiles::find(const std::string& name) {
  if (auto known = files_.find(name); known != files_.end()) return known->second.fd;
  const int fd = openOwnFile(directory_ / name, O_RDWR);
  if (fd < 0 && errno != ENOENT && errno != ELOOP && errno != EMLINK) throw RuntimeError(errno, name);
  if (fd >= 0) files_[name].fd = fd;
  return fd;
}

int OpenFiles::open(const std::string& name) {
  const int fd = find(name);
  if (fd < 0) throw RuntimeError(ENOENT, name);
  return fd;
}

long long OpenFiles::size(const std::string& name) {
  struct stat info {};
  if (::fstat(open(name), &info) != 0) throw RuntimeError(errno, name);
  return static_cast<long long>(info.st_size);
}

void OpenFiles::flushAll() {
  for (auto& [name, file] : files_)
    if (file.written) syncFileData(file.fd, name);
  for (auto& [name, file] : files_) ::close(file.fd);
  files_.clear();
}

void OpenFiles::forget(const std::string& name) {
  auto known = files_.find(name);
  if (known == files_.end()) return;
  if (known->second.written) syncFileData(known->second.fd, name);
  ::close(known->second.fd);
  files_.erase(known);
}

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
  struct stat info {};
  if (::fstat(journalFd_, &info) != 0) throw RuntimeError(errno, journal_);
  int error = 0;
  if (!writeAllBytesAt(journalFd_, 0, bytes, static_cast<std::size_t>(info.st_size) >= bytes.size(), &error))
    throw RuntimeError(error, journal_);
  // The commit.
  syncFileData(journalFd_, journal_);
}

void completeInterruptedCommit(const std::filesystem::path& directory, const std::string& journal,
                               std::span<const char* const> names) {
  settleJournal(directory, journal, names);
  removeStagedFiles(directory, journal, names);
}

}  // namespace realm
