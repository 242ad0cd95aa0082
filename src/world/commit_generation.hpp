#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

// Shared play: REALMHLD.GEN, one record of 16 bytes — the number of the
// game directory's last commit (its generation, counted from 0 when shared
// play was turned on) and the generation the committing run had read the
// game at (its base). Every commit that changes a game file writes it. Its
// presence is the setting: a game directory with the file is played by
// several callers at once; without it, by one at a time.

namespace realm {

inline constexpr const char* kGenerationFile = "REALMHLD.GEN";

struct CommitGeneration {
  std::uint64_t generation = 0;
  std::uint64_t base = 0;
  bool operator==(const CommitGeneration&) const = default;

  static constexpr std::size_t kSize = 16;
  std::array<std::uint8_t, kSize> bytes() const;
  static CommitGeneration fromBytes(const std::array<std::uint8_t, kSize>& bytes);
};

// The game directory's generation record; nothing when shared play is off
// (no file). A file of another size is damaged: RuntimeError 100.
std::optional<CommitGeneration> readCommitGeneration(const std::filesystem::path& gameDirectory);

// True when the game directory is set for shared play.
inline bool sharedPlaySet(const std::filesystem::path& gameDirectory) {
  return readCommitGeneration(gameDirectory).has_value();
}

}  // namespace realm
