#include "world/world_files.hpp"

#include <optional>
#include <vector>

#include "platform/signals/hangup_signal.hpp"
#include "platform/files/runtime_error.hpp"
#include "platform/files/typed_file.hpp"
#include "world/held_writes.hpp"

namespace realm {

namespace {

template <typename Record>
void readRecords(const GameState& state, const char* name, Record* first, int count) {
  TypedFile file = TypedFile::openExisting(state.file(name), Record::kSize);
  for (int i = 0; i < count; ++i) file.read(i, first[i].bytes());
  file.close();
}

template <typename Record>
void stageRecords(GameDirectoryCommit& commit, const char* name, const Record* first, int count) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(Record::kSize * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) bytes.insert(bytes.end(), first[i].bytes().begin(), first[i].bytes().end());
  commit.update(name, bytes, Record::kSize);
}

}  // namespace

void loadWorld(GameState& state, const std::function<void()>& afterFile) {
  // A save or a monthly turn cut off after its commit was decided is made
  // whole before anything is read.
  completeInterruptedGameCommit(state.directory);
  state.messagesBusyBelow = 0;
  if (const std::optional<CommitGeneration> read = readCommitGeneration(state.directory))
    state.generation = read->generation;
  readRecords(state, kNationsFile, &state.nations[1], kNations);
  if (afterFile) afterFile();
  readRecords(state, kRegionsFile, &state.regions[1], kRegions);
  // Every region must belong to a nation; anything else would index past
  // the nations, so it stops the program like an unreadable record.
  for (int r = 1; r <= kRegions; ++r) {
    int owner = state.region(r).owner();
    if (owner < 1 || owner > kNations)
      throw RuntimeError(kShortRead, std::string(kRegionsFile) + " record " + std::to_string(r));
  }
  if (afterFile) afterFile();
  readRecords(state, kWorldFile, &state.world, 1);
  if (afterFile) afterFile();
}

void stageWorldFiles(GameDirectoryCommit& commit, const GameState& state) {
  stageRecords(commit, kNationsFile, &state.nations[1], kNations);
  stageRecords(commit, kRegionsFile, &state.regions[1], kRegions);
  stageRecords(commit, kWorldFile, &state.world, 1);
}

void saveWorld(GameState& state) {
  // Mended: the three files were replaced one after another, so a kill or
  // a full disk between two renames left new nations and regions beside
  // the old world record (its population no longer their sum, its old
  // maintenance date running the month again on nations that had it). The
  // save, with the side-store writes held since the last one, is one
  // commit, inside one write section so that a hang-up's deadline waits
  // for all of it.
  const FileWriteSection writing;
  GameDirectoryCommit commit(state.directory);
  commit.setBase(state.generation);
  stageWorldFiles(commit, state);
  stageHeldWrites(commit, state);
  stageWholeFiles(commit, state);
  commit.commit();
  if (const std::optional<std::uint64_t> generation = commit.generation()) state.generation = *generation;
  // Saved: a second save must not write them again.
  state.held = HeldWrites{};
  state.wholeFiles.clear();
}

void stageWholeFiles(GameDirectoryCommit& commit, const GameState& state) {
  for (const auto& [name, text] : state.wholeFiles)
    commit.stage(name).append({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace realm
