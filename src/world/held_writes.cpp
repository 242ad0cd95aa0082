#include "world/held_writes.hpp"

#include <cerrno>

#include "platform/files/file_writes.hpp"
#include "platform/files/runtime_error.hpp"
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

// The held records of MESSAGES.RLM, each run of neighbours one write.
void stageMessages(GameDirectoryCommit& commit, const std::map<long, MessageRecord>& messages) {
  if (messages.empty()) return;
  if (!commit.sizeOf(kMessagesFile)) throw RuntimeError(ENOENT, kMessagesFile);
  std::vector<std::uint8_t> bytes;
  for (auto run = messages.begin(); run != messages.end();) {
    bytes.clear();
    auto next = run;
    for (long index = run->first; next != messages.end() && next->first == index; ++next, ++index)
      bytes.insert(bytes.end(), next->second.bytes().begin(), next->second.bytes().end());
    commit.write(kMessagesFile, run->first * static_cast<long long>(MessageRecord::kSize), bytes);
    run = next;
  }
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
  stageMessages(commit, held.messages);
  stageBarred(commit, held.barred);
}

}  // namespace realm
