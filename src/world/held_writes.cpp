#include "world/held_writes.hpp"

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "platform/files/file_writes.hpp"
#include "platform/files/runtime_error.hpp"
#include "platform/files/typed_file.hpp"
#include "world/game_commit.hpp"
#include "world/game_state.hpp"

namespace realm {

namespace {

template <typename Record>
std::vector<std::uint8_t> recordBytes(const std::vector<Record>& records) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(records.size() * Record::kSize);
  for (const Record& record : records) bytes.insert(bytes.end(), record.bytes().begin(), record.bytes().end());
  return bytes;
}

// The whole records of THISYEAR.RLM, or nothing when it is missing and may
// be. Only a name that holds nothing counts as missing: a FIFO or a symlink
// there stops the save, as it stops a read of the paper.
std::optional<long long> thisYearRecords(GameDirectoryCommit& commit, const GameState& state, bool mayBeMissing) {
  const std::optional<long long> size = commit.sizeOf(kThisYearFile);
  if (!size && (!mayBeMissing || entryStatus(state.file(kThisYearFile), kThisYearFile).exists))
    throw RuntimeError(ENOENT, kThisYearFile);
  if (!size) return std::nullopt;
  return *size / static_cast<long long>(NewsLine::kSize);
}

// A paper's lines after THISYEAR.RLM's records (appended in place, or after
// a roll-over appended to the file that becomes LASTYEAR.RLM), or the lines
// alone as a whole new file.
void stagePaper(GameDirectoryCommit& commit, const GameState& state, const char* name, const HeldPaper& paper) {
  const std::vector<std::uint8_t> lines = recordBytes(paper.lines);
  std::optional<long long> records;
  if (paper.keepsThisYear) records = thisYearRecords(commit, state, paper.thisYearMayBeMissing);
  if (!records) {
    commit.stage(name).append(lines);
    return;
  }
  if (name != kThisYearFile) commit.rollOver(kThisYearFile, name);
  commit.write(name, *records * static_cast<long long>(NewsLine::kSize), lines);
}

// Held records at most this many records apart are staged as one write,
// the records between them written back as the file holds them, so long as
// those take no more bytes than the held ones: a delivery that frees every
// other record is a write a run, not a write a record, and the journal
// holds at most twice the bytes held.
constexpr long kMostBetween = 4;

// The held records of MESSAGES.RLM: each run of neighbours, or of records
// close enough, one write.
void stageMessages(GameDirectoryCommit& commit, const GameState& state) {
  const std::map<long, MessageRecord>& messages = state.held.messages;
  if (messages.empty()) return;
  const std::optional<long long> size = commit.sizeOf(kMessagesFile);
  if (!size) throw RuntimeError(ENOENT, kMessagesFile);
  const long onDisk = static_cast<long>(*size / static_cast<long long>(MessageRecord::kSize));
  std::optional<TypedFile> file;  // for the records between held ones
  std::vector<std::uint8_t> bytes;
  for (auto run = messages.begin(); run != messages.end();) {
    auto last = run;
    long held = 1;
    long between = 0;
    for (auto next = std::next(run); next != messages.end(); ++next) {
      const long gap = next->first - last->first - 1;
      // The records between must be the file's, and few.
      if (gap > 0 && (gap > kMostBetween || next->first > onDisk || between + gap > held + 1)) break;
      between += gap;
      ++held;
      last = next;
    }
    const long first = run->first;
    const long count = last->first - first + 1;
    bytes.assign(static_cast<std::size_t>(count) * MessageRecord::kSize, 0);
    if (between > 0) {
      if (!file) file = TypedFile::openExisting(state.file(kMessagesFile), MessageRecord::kSize);
      const long fromDisk = std::min(count, onDisk - first);
      file->read(first, {bytes.data(), static_cast<std::size_t>(fromDisk) * MessageRecord::kSize});
    }
    for (auto record = run;; ++record) {
      std::copy(record->second.bytes().begin(), record->second.bytes().end(),
                bytes.begin() + static_cast<std::ptrdiff_t>((record->first - first) * MessageRecord::kSize));
      if (record == last) break;
    }
    commit.write(kMessagesFile, first * static_cast<long long>(MessageRecord::kSize), bytes);
    run = std::next(last);
  }
  if (file) file->close();
}

// The barred names after TRASHCAN.RLM's whole records.
void stageBarred(GameDirectoryCommit& commit, const std::vector<TrashcanRecord>& barred) {
  if (barred.empty()) return;
  const std::optional<long long> size = commit.sizeOf(kTrashcanFile);
  if (!size) throw RuntimeError(ENOENT, kTrashcanFile);
  const long long whole = *size / static_cast<long long>(TrashcanRecord::kSize);
  commit.write(kTrashcanFile, whole * static_cast<long long>(TrashcanRecord::kSize), recordBytes(barred));
}

}  // namespace

std::size_t heldRecordBytes(const HeldWrites& held) {
  std::size_t lines = held.thisYear.lines.size();
  if (held.lastYear) lines += held.lastYear->lines.size();
  return lines * NewsLine::kSize + held.messages.size() * MessageRecord::kSize +
         held.barred.size() * TrashcanRecord::kSize;
}

void stageHeldWrites(GameDirectoryCommit& commit, const GameState& state) {
  const HeldWrites& held = state.held;
  if (held.lastYear) stagePaper(commit, state, kLastYearFile, *held.lastYear);
  if (held.paperChanged) stagePaper(commit, state, kThisYearFile, held.thisYear);
  stageMessages(commit, state);
  stageBarred(commit, held.barred);
}

}  // namespace realm
