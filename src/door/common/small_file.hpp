#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Whole small files the door reads at start-up: Config.dor and the drop
// files.

namespace realm {

// The file's bytes, at most `limit` of them; nothing when it cannot be
// opened (errno then says why: ENOENT also for a name that holds no
// regular file, such as a FIFO). Never waits for a FIFO's writer. A failed
// read stops the program with the run-time report naming `name`.
std::optional<std::string> readSmallFile(const std::filesystem::path& path, std::string_view name,
                                         std::size_t limit = std::numeric_limits<std::size_t>::max());

inline std::span<const std::uint8_t> asBytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace realm
