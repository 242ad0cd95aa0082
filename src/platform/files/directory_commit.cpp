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

// What a commit cut off before its journal was flushed left: staged files,
// a journal that is not whole (or not a regular file). Removing them is
// housekeeping only, so a name that cannot be removed is left. The
// directory is listed once and only what is there is removed.
void removeLeftovers(const std::filesystem::path& directory, const std::string& journal,
                     std::span<const char* const> names) {
  std::error_code error;
  std::filesystem::directory_iterator entries(directory, error);
  if (error) return;
  std::vector<std::filesystem::path> leftovers;
  for (const std::filesystem::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    bool leftover = name == journal || name == stagedName(journal);
    for (const char* file : names) leftover = leftover || name == stagedName(file);
    if (leftover) leftovers.push_back(entry.path());
  }
  for (const std::filesystem::path& path : leftovers) fileSystem().unlink(path.c_str());
}

// A text journal of an earlier release: the staged files renamed over the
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
  const std::optional<std::string> bytes = readSmallFile(directory / staged, kLongestJournal, staged);
  if (!bytes) {
    if (entryStatus(directory / staged, staged).exists) throw RuntimeError(kShortRead, staged);
    return;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
  if (static_cast<long long>(bytes->size()) != change.offset || crc32({data, bytes->size()}) != change.checksum)
    throw RuntimeError(kShortRead, staged);
}

// Makes the journal's changes, in order; each gives the same result made
// once or again. Then flushes what they changed and removes the journal.
void makeChanges(const std::filesystem::path& directory, const std::string& journal,
                 const std::vector<JournalChange>& changes, OpenFiles& files) {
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
        int error = 0;
        if (!writeAllBytesAt(files.open(change.name), change.offset, change.bytes, true, &error))
          throw RuntimeError(error, change.name);
        files.written(change.name);
        break;
      }
      case JournalStep::setSize:
        setFileSize(files.open(change.name), change.offset, change.name);
        files.written(change.name);
        break;
    }
  }
  files.flushAll();
  if (renamed) syncDirectory(directory, journal);
  removeEntryIfPresent(directory / journal, journal);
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
  // The load of every visit completes a commit cut off; only a directory
  // committed to without a load can still hold one.
  if (entryStatus(directory_ / journal_, journal_).exists) completeInterruptedCommit(directory_, journal_, names_);
}

DirectoryCommit::~DirectoryCommit() {
  if (committed_) return;
  for (auto& [name, file] : staged_) file->discard();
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
  std::vector<std::uint8_t> current(std::min(bytes.size(), static_cast<std::size_t>(size)));
  std::size_t got = 0;
  while (got < current.size()) {
    const ssize_t n = ::pread(fd, current.data() + got, current.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw RuntimeError(n < 0 ? errno : kShortRead, name);
    got += static_cast<std::size_t>(n);
  }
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
  const std::vector<std::uint8_t> bytes = encodeJournal(changes);
  const int fd = createFile(directory_ / journal_, journal_);
  journalWritten_ = true;
  int error = 0;
  const bool written = writeAllBytesAt(fd, 0, bytes, false, &error);
  try {
    if (!written) throw RuntimeError(error, journal_);
    syncFileData(fd, journal_);
  } catch (const RuntimeError&) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  // The journal's name on disk with it: the commit.
  syncDirectory(directory_, journal_);
  committed_ = true;
  makeChanges(directory_, journal_, changes, files_);
}

void completeInterruptedCommit(const std::filesystem::path& directory, const std::string& journal,
                               std::span<const char* const> names) {
  const FileWriteSection writing;
  const std::optional<std::string> text = readSmallFile(directory / journal, kLongestJournal, journal);
  if (text && text->starts_with(kTextHeader)) {
    const std::optional<std::vector<JournalEntry>> entries = parseJournal(*text, names);
    if (!entries) throw RuntimeError(kShortRead, journal);
    finishTextJournal(directory, journal, *entries);
    return;
  }
  std::optional<std::vector<JournalChange>> changes;
  if (text)
    changes = decodeJournal({reinterpret_cast<const std::uint8_t*>(text->data()), text->size()}, names);
  if (!changes) {
    removeLeftovers(directory, journal, names);
    return;
  }
  for (const JournalChange& change : *changes)
    if (change.step == JournalStep::replace) checkStaged(directory, change);
  OpenFiles files(directory);
  makeChanges(directory, journal, *changes, files);
}

}  // namespace realm
