#include "world/world_files.hpp"

#include <vector>

#include "platform/hangup_signal.hpp"
#include "platform/runtime_error.hpp"
#include "platform/typed_file.hpp"

namespace realm {

namespace {

template <typename Record>
void readRecords(const GameState& state, const char* name, Record* first, int count) {
  TypedFile file = TypedFile::openExisting(state.file(name), Record::kSize);
  for (int i = 0; i < count; ++i) file.read(i, first[i].bytes());
  file.close();
}

template <typename Record>
void writeRecords(const GameState& state, const char* name, const Record* first, int count) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(Record::kSize * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) bytes.insert(bytes.end(), first[i].bytes().begin(), first[i].bytes().end());
  replaceFileAtomically(state.file(name), bytes);
}

}  // namespace

void loadWorld(GameState& state, const std::function<void()>& afterFile) {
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

void saveWorld(const GameState& state) {
  // The three files change together: a hang-up's deadline waits for all of
  // them, never leaving new nations beside old regions.
  const FileWriteSection writing;
  writeRecords(state, kNationsFile, &state.nations[1], kNations);
  writeRecords(state, kRegionsFile, &state.regions[1], kRegions);
  writeRecords(state, kWorldFile, &state.world, 1);
}

}  // namespace realm
