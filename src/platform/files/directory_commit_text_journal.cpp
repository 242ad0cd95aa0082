/*
 * Reads a journal kept as text and completes the commit it describes. The text is a header line,
 * one line of name and size for each staged file, and an end line; journalText writes that form
 * and parseJournal accepts nothing else. settleTextJournal parses first and hands the entries on
 * only when the whole text holds, so a damaged journal changes nothing in the directory. Finishing
 * can be repeated: the journal stays until the renames are flushed, and a run cut off is taken up
 * again from it.
 */
#include <charconv>

#include "platform/files/directory_commit_steps.hpp"
#include "platform/files/file_writes.hpp"
#include "platform/files/runtime_error.hpp"

// The text journal of version 0.1.0: read, and its commit completed.

namespace realm {

namespace {

constexpr std::string_view kTextHeader = "REALMHOLDS COMMIT";
constexpr std::string_view kTextEnd = "END";

using commit_steps::isOneOf;
using commit_steps::stagedName;

// The name ends at the first blank and the rest must be digits: "A.DAT 165" gives A.DAT and 165,
// if A.DAT is one of `names`. Eighteen digits at most stay below 2^63.
std::optional<JournalEntry> parseEntry(std::string_view line, std::span<const char* const> names) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  JournalEntry entry{std::string(line.substr(0, blank)), 0};
  const std::string_view digits = line.substr(blank + 1);
  if (!isOneOf(entry.name, names) || digits.empty() || digits.size() > 18) return std::nullopt;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), entry.size);
  // from_chars stops at the first character it cannot use, so "12x" is caught by `end`; it takes a
  // minus sign, so a negative size is caught here too.
  if (error != std::errc() || end != digits.data() + digits.size() || entry.size < 0) return std::nullopt;
  return entry;
}

// A text journal (version 0.1.0): the staged files renamed over the
// old ones, each step flushed before the next.
void finishTextJournal(const std::filesystem::path& directory, const std::string& journal,
                       const std::vector<JournalEntry>& entries) {
  // Every staged file is checked before the first rename, so a wrong one stops the settle with the
  // old files untouched. A missing one passes: an earlier run may have renamed it already.
  for (const JournalEntry& entry : entries) {
    const std::string staged = stagedName(entry.name);
    const EntryStatus status = entryStatus(directory / staged, staged);
    if (status.exists && (!status.regular || status.size != entry.size)) throw RuntimeError(kShortRead, staged);
  }
  for (const JournalEntry& entry : entries) {
    const std::filesystem::path staged = directory / stagedName(entry.name);
    if (entryStatus(staged, entry.name).exists) renameEntry(staged, directory / entry.name, entry.name);
  }
  // The renames must be on disk before the journal goes, or a power cut could lose both a rename
  // and the record of it.
  syncDirectory(directory, journal);
  removeEntryIfPresent(directory / journal, journal);
  syncDirectory(directory, journal);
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
  // A header and an end line alone are a valid journal of no entries.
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

namespace commit_steps {

// `head` may be shorter than the header but not longer: "REALM" passes, while a head running past
// the header's 17 characters never does.
bool startsLikeTextJournal(std::string_view head) { return !head.empty() && kTextHeader.starts_with(head); }

bool isTextJournal(std::string_view journal) { return journal.starts_with(kTextHeader); }

void settleTextJournal(const std::filesystem::path& directory, const std::string& journal, std::string_view text,
                       std::span<const char* const> names) {
  const std::optional<std::vector<JournalEntry>> entries = parseJournal(text, names);
  if (!entries) throw RuntimeError(kShortRead, journal);
  finishTextJournal(directory, journal, *entries);
}

}  // namespace commit_steps

}  // namespace realm
