#include "world/held_writes.hpp"

#include <algorithm>
#include <cerrno>

#include "platform/runtime_error.hpp"
#include "platform/typed_file.hpp"

namespace realm {

namespace {

template <typename Record>
std::vector<std::uint8_t> recordBytes(const std::vector<Record>& records) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(records.size() * Record::kSize);
  for (const Record& record : records) bytes.insert(bytes.end(), record.bytes().begin(), record.bytes().end());
  return bytes;
}

// THISYEAR.RLM to copy from, or nothing when it is missing and may be. Only
// a name that holds nothing counts as missing: a FIFO or a symlink there
// stops the save, as it stops the news written at once.
std::optional<TypedFile> openThisYear(const GameState& state, bool mayBeMissing) {
  const std::filesystem::path path = state.file(kThisYearFile);
  std::optional<TypedFile> file = TypedFile::openIfPresent(path, NewsLine::kSize);
  if (!file && (!mayBeMissing || entryStatus(path, kThisYearFile).exists)) throw RuntimeError(ENOENT, kThisYearFile);
  return file;
}

void stagePaper(GameDirectoryCommit& commit, const GameState& state, const char* name, const HeldPaper& paper) {
  std::optional<TypedFile> thisYear;
  if (paper.keepsThisYear) thisYear = openThisYear(state, paper.thisYearMayBeMissing);
  NewFile& out = commit.stage(name);
  if (thisYear) {
    thisYear->scanBlocks([&](long, std::span<const std::uint8_t> records) {
      out.append(records);
      return true;
    });
    thisYear->close();
  }
  out.append(recordBytes(paper.lines));
}

// The store with the messages written as sendMessage writes them one after
// another: each in the first free record left, the rest appended.
void stageMessages(GameDirectoryCommit& commit, const GameState& state, const std::vector<MessageRecord>& messages) {
  TypedFile store = TypedFile::openExisting(state.file(kMessagesFile), MessageRecord::kSize);
  NewFile& out = commit.stage(kMessagesFile);
  std::size_t next = 0;
  std::vector<std::uint8_t> block;
  store.scanBlocks([&](long, std::span<const std::uint8_t> records) {
    block.assign(records.begin(), records.end());
    for (std::size_t at = 0; at < block.size() && next < messages.size(); at += MessageRecord::kSize) {
      MessageRecord existing;
      std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(at), MessageRecord::kSize, existing.bytes().begin());
      if (existing.recipient() != kFreeRecord) continue;
      std::copy(messages[next].bytes().begin(), messages[next].bytes().end(),
                block.begin() + static_cast<std::ptrdiff_t>(at));
      ++next;
    }
    out.append(block);
    return true;
  });
  store.close();
  const std::vector<MessageRecord> rest(messages.begin() + static_cast<std::ptrdiff_t>(next), messages.end());
  out.append(recordBytes(rest));
}

}  // namespace

void stageHeldWrites(GameDirectoryCommit& commit, const GameState& state, const HeldWrites& held) {
  if (held.lastYear) stagePaper(commit, state, kLastYearFile, *held.lastYear);
  if (held.paperChanged) stagePaper(commit, state, kThisYearFile, held.thisYear);
  if (!held.messages.empty()) stageMessages(commit, state, held.messages);
}

}  // namespace realm
