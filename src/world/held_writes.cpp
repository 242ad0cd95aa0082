#include "world/held_writes.hpp"

#include <cerrno>

#include "platform/files/runtime_error.hpp"
#include "platform/files/typed_file.hpp"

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
// there stops the save, as it stops the news written at once.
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

// The messages written as sendMessage writes them one after another: each
// in the first free record left, the rest appended. No record below
// `busyBelow` is free, so the search starts there. Gives the new bound.
long stageMessages(GameDirectoryCommit& commit, const GameState& state, const std::vector<MessageRecord>& messages) {
  const std::optional<long long> size = commit.sizeOf(kMessagesFile);
  if (!size) throw RuntimeError(ENOENT, kMessagesFile);
  std::vector<long> slots;
  TypedFile store = TypedFile::openExisting(state.file(kMessagesFile), MessageRecord::kSize);
  store.scan(
      [&](long index, std::span<const std::uint8_t> bytes) {
        MessageRecord existing;
        std::copy(bytes.begin(), bytes.end(), existing.bytes().begin());
        if (existing.recipient() == kFreeRecord) slots.push_back(index);
        return slots.size() < messages.size();
      },
      state.messagesBusyBelow);
  store.close();
  long next = static_cast<long>(*size / static_cast<long long>(MessageRecord::kSize));
  while (slots.size() < messages.size()) slots.push_back(next++);
  for (std::size_t i = 0; i < messages.size(); ++i)
    commit.write(kMessagesFile, slots[i] * static_cast<long long>(MessageRecord::kSize), messages[i].bytes());
  return slots.back() + 1;
}

}  // namespace

std::optional<long> stageHeldWrites(GameDirectoryCommit& commit, const GameState& state, const HeldWrites& held) {
  if (held.lastYear) stagePaper(commit, state, kLastYearFile, *held.lastYear);
  if (held.paperChanged) stagePaper(commit, state, kThisYearFile, held.thisYear);
  if (held.messages.empty()) return std::nullopt;
  return stageMessages(commit, state, held.messages);
}

}  // namespace realm
