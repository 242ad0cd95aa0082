#pragma once
#include <cstdint>
#include <span>

#include "door/common/door_caller.hpp"

// KELPDOOR (Kelpbbs 2.0 and above): one record of 69 bytes, multi-byte
// integers little-endian:
//    0 local flag          1 line speed        3 minutes allowed
//    5 first name (length byte, 30)           36 last name (length byte, 30)
//   67 graphics level (4 reads as 3)

namespace realm {

inline constexpr std::size_t kKelpRecordSize = 69;

// The caller from the one record.
void readKelpRecord(std::span<const std::uint8_t, kKelpRecordSize> record, DoorCaller& caller);

}  // namespace realm
