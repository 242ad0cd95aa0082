// Whatever the game directory holds, the journal too, loading the world and
// reading the side stores either works or stops with the run-time report;
// nothing else.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "play/admission.hpp"
#include "platform/files/runtime_error.hpp"
#include "world/game_commit.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

using namespace realm;

namespace {

// The input is cut into the seven files and the commit journal, which the
// load settles first: each piece is preceded by two bytes giving its length
// (little-endian).
constexpr const char* kFiles[] = {kNationsFile,  kRegionsFile,  kWorldFile,    kMessagesFile,
                                  kTrashcanFile, kThisYearFile, kLastYearFile, kJournalFile};

const std::filesystem::path& scratchDirectory() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "realm-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& dir = scratchDirectory();
  std::size_t at = 0;
  for (const char* name : kFiles) {
    std::filesystem::remove(dir / name);
    if (at + 2 > size) continue;
    std::size_t length = data[at] | (data[at + 1] << 8);
    at += 2;
    // Small lengths scale up to whole records so the fuzzer reaches
    // complete files without having to guess 8,880 bytes.
    if (length < 256) length *= 37;
    length = std::min(length, size - at);
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(data + at),
                                                      static_cast<std::streamsize>(length));
    at += length;
  }
  GameState state;
  state.directory = dir;
  try {
    loadWorld(state, nullptr);
    refreshGameDate(state);
    recomputeWorldPopulation(state);
    for (int n = 1; n <= kNations; ++n) (void)nationWorth(state, n);
    (void)isBarred(state, "Fuzz Caller #1");
    for (const MessageRecord& message : readMessages(state)) (void)message.text();
    (void)readNewsFile(state, kThisYearFile);
    (void)readNewsFile(state, kLastYearFile);
  } catch (const RuntimeError& error) {
    if (error.code() <= 0) std::abort();
  }
  return 0;
}
