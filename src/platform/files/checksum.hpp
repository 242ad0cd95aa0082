#pragma once
#include <cstdint>
#include <span>

namespace realm {

// CRC-32 (the polynomial of zip and PNG) of `bytes`, continuing from
// `crc` (the CRC of the bytes before them; 0 to start).
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

}  // namespace realm
