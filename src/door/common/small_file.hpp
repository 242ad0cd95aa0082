#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Whole small files the door reads at start-up: Config.dor and the drop
// files.

namespace realm {

// No file the door reads at start-up is longer; more is never read, so a
// file of any size costs no more memory or time.
inline constexpr std::size_t kLongestStartUpFile = 64 * 1024;

// The file's first `limit` bytes: a longer file is cut there, the rest
// never read. Nothing when it cannot be opened (errno then says why: ENOENT
// also for a name that holds no regular file, such as a FIFO). Never waits
// for a FIFO's writer. A failed read stops the program with the run-time
// report naming `name`. (readSmallFileWhole refuses a longer file instead.)
std::optional<std::string> readSmallFileCut(const std::filesystem::path& path, std::string_view name,
                                            std::size_t limit = kLongestStartUpFile);

inline std::span<const std::uint8_t> asBytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace realm
