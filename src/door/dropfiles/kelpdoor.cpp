#include "door/dropfiles/kelpdoor.hpp"

#include <algorithm>
#include <string>

namespace realm {

namespace {

int littleEndian16(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8)));
}

// A text of a length byte and up to `length` characters; a length byte
// beyond the field reads as the whole field.
std::string lengthPrefixed(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t length) {
  std::size_t used = std::min<std::size_t>(bytes[offset], length);
  return std::string(reinterpret_cast<const char*>(bytes.data() + offset + 1), used);
}

}  // namespace

void readKelpRecord(std::span<const std::uint8_t, kKelpRecordSize> record, DoorCaller& caller) {
  caller.localMode = record[0] != 0;
  caller.baudRate = static_cast<std::int16_t>(littleEndian16(record, 1));
  caller.timeAllowed = static_cast<std::int16_t>(littleEndian16(record, 3));
  caller.firstName = lengthPrefixed(record, 5, kCallerNameLength);
  caller.lastName = lengthPrefixed(record, 36, kCallerNameLength);
  caller.nameSource = "the record's name fields, bytes 5 and 36";
  int graphics = littleEndian16(record, 67);
  caller.graphicsLevel = static_cast<std::int16_t>(graphics == 4 ? 3 : graphics);
}

}  // namespace realm
