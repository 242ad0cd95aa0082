/*
 * Turns the 16-byte generation record into two 64-bit numbers and back, the generation at byte 0
 * and the base at byte 8, and reads it from the game directory.
 */
#include "world/commit_generation.hpp"

#include "platform/files/runtime_error.hpp"
#include "platform/files/typed_file.hpp"

namespace realm {

namespace {

// Lowest byte first whatever the machine's own order: 258 is stored as 2, 1 and six zeros.
void putWord(std::array<std::uint8_t, CommitGeneration::kSize>& bytes, std::size_t at, std::uint64_t value) {
  for (std::size_t i = 0; i < 8; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t getWord(const std::array<std::uint8_t, CommitGeneration::kSize>& bytes, std::size_t at) {
  std::uint64_t value = 0;
  // Each byte is widened before its shift, which reaches 56 bits, too far for an int.
  for (std::size_t i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(bytes[at + i]) << (8 * i);
  return value;
}

}  // namespace

std::array<std::uint8_t, CommitGeneration::kSize> CommitGeneration::bytes() const {
  std::array<std::uint8_t, kSize> out{};
  putWord(out, 0, generation);
  putWord(out, 8, base);
  return out;
}

CommitGeneration CommitGeneration::fromBytes(const std::array<std::uint8_t, kSize>& bytes) {
  return {getWord(bytes, 0), getWord(bytes, 8)};
}

std::optional<CommitGeneration> readCommitGeneration(const std::filesystem::path& gameDirectory) {
  std::optional<TypedFile> file = TypedFile::openIfPresent(gameDirectory / kGenerationFile, CommitGeneration::kSize);
  if (!file) return std::nullopt;
  // An empty file raises the error too, rather than passing for shared play turned off.
  if (file->recordCount() != 1) throw RuntimeError(kShortRead, kGenerationFile);
  std::array<std::uint8_t, CommitGeneration::kSize> bytes{};
  file->read(0, bytes);
  file->close();
  return CommitGeneration::fromBytes(bytes);
}

}  // namespace realm
