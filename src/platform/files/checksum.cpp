#include "platform/files/checksum.hpp"

#include <zlib.h>

namespace realm {

// zlib's, which folds several bytes a step: the journal of a long
// delivery checks hundreds of megabytes.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
  return static_cast<std::uint32_t>(::crc32_z(crc, bytes.data(), bytes.size()));
}

}  // namespace realm
