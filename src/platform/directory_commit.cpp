#include "platform/directory_commit.hpp"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "platform/hangup_signal.hpp"
#include "platform/runtime_error.hpp"

namespace realm {

namespace {

constexpr std::string_view kHeader = "REALMHOLDS COMMIT";
constexpr std::string_view kEnd = "END";
// A journal names each of a few files once: a few hundred bytes.
constexpr std::size_t kLongestJournal = 4096;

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

// The staged files renamed over the old ones (those already renamed by a
// run that was cut off are gone), then the journal removed. Each step is
// flushed before the next, so a power cut cannot leave the journal gone
// before the renames are on disk.
void finishJournal(const std::filesystem::path& directory, const std::string& journal,
                   const std::vector<JournalEntry>& entries) {
  for (const JournalEntry& entry : entries) {
    const std::filesystem::path staged = directory / stagedName(entry.name);
    if (entryStatus(staged, entry.name).exists) renameEntry(staged, directory / entry.name, entry.name);
  }
  syncDirectory(directory, journal);
  removeEntryIfPresent(directory / journal, journal);
  syncDirectory(directory, journal);
}

// What a commit cut off before its journal's rename left: staged files and
// an unfinished journal. Removing them is housekeeping only (the next
// commit makes its files afresh), so a name that cannot be removed is left.
void removeLeftovers(const std::filesystem::path& directory, const std::string& journal,
                     std::span<const char* const> names) {
  for (const char* name : names) ::unlink((directory / stagedName(name)).c_str());
  ::unlink((directory / stagedName(journal)).c_str());
}

}  // namespace

std::string journalText(const std::vector<JournalEntry>& entries) {
  std::string text = std::string(kHeader) + "\n";
  for (const JournalEntry& entry : entries) text += entry.name + " " + std::to_string(entry.size) + "\n";
  return text + std::string(kEnd) + "\n";
}

std::optional<std::vector<JournalEntry>> parseJournal(std::string_view text, std::span<const char* const> names) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  if (lines.size() < 2 || lines.front() != kHeader || lines.back() != kEnd) return std::nullopt;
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

DirectoryCommit::DirectoryCommit(std::filesystem::path directory, std::string journal,
                                 std::span<const char* const> names)
    : directory_(std::move(directory)), journal_(std::move(journal)), names_(names) {
  completeInterruptedCommit(directory_, journal_, names_);
}

DirectoryCommit::~DirectoryCommit() {
  if (committed_) return;
  for (auto& [name, file] : staged_) file->discard();
  if (journalFile_) journalFile_->discard();
}

NewFile& DirectoryCommit::stage(const char* name) {
  const bool known = isOneOf(name, names_);
  const bool again = std::any_of(staged_.begin(), staged_.end(), [&](const auto& s) { return s.first == name; });
  if (!known || again) throw std::invalid_argument(std::string("no file to stage: ") + name);
  staged_.emplace_back(name, std::make_unique<NewFile>(directory_ / stagedName(name), name, directory_ / name));
  return *staged_.back().second;
}

void DirectoryCommit::commit() {
  std::vector<JournalEntry> entries;
  for (auto& [name, file] : staged_) {
    file->finish();
    entries.push_back({name, file->size()});
  }
  const std::string text = journalText(entries);
  journalFile_ = std::make_unique<NewFile>(directory_ / stagedName(journal_), journal_);
  journalFile_->append({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  journalFile_->finish();
  // The staged files' names reach the disk before the journal that lists
  // them.
  syncDirectory(directory_, journal_);
  try {
    renameEntry(journalFile_->path(), directory_ / journal_, journal_);
  } catch (const RuntimeError&) {
    // A rename reported failed that took place all the same is a commit:
    // its staged files must stay for the journal.
    committed_ = entryStatus(directory_ / journal_, journal_).exists;
    throw;
  }
  committed_ = true;
  syncDirectory(directory_, journal_);
  finishJournal(directory_, journal_, entries);
}

void completeInterruptedCommit(const std::filesystem::path& directory, const std::string& journal,
                               std::span<const char* const> names) {
  const FileWriteSection writing;
  const std::optional<std::string> text = readSmallFile(directory / journal, kLongestJournal, journal);
  if (!text) {
    removeLeftovers(directory, journal, names);
    return;
  }
  const std::optional<std::vector<JournalEntry>> entries = parseJournal(*text, names);
  if (!entries) throw RuntimeError(kShortRead, journal);
  // Every staged file still there must be the one the journal describes
  // before any is renamed.
  for (const JournalEntry& entry : *entries) {
    const std::string staged = stagedName(entry.name);
    const EntryStatus status = entryStatus(directory / staged, staged);
    if (status.exists && (!status.regular || status.size != entry.size)) throw RuntimeError(kShortRead, staged);
  }
  finishJournal(directory, journal, *entries);
}

}  // namespace realm
