#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "door/common/door_caller.hpp"

// The RBBS-PC "messages" file (Rbbs-pc 15.1 and lower): records of 128
// bytes; the caller's name is the 31 bytes from offset 128.

namespace realm {

inline constexpr std::size_t kRbbsRecordSize = 128;

// The 31 name bytes of the file (offsets 128..158) from its first 256
// bytes; bytes missing from a shorter file count as blanks.
std::string rbbsNameField(std::span<const std::uint8_t> firstRecords);
// The caller from that name field: the first word is the first name, every
// other character but blanks the last name; 60 minutes, plain text.
void readRbbsName(std::string_view nameField, DoorCaller& caller);

}  // namespace realm
