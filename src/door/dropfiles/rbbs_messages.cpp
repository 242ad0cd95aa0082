/*
 * Cuts the name field out of the file's first bytes and makes a caller of it, with fixed values
 * for graphics and time.
 */
#include "door/dropfiles/rbbs_messages.hpp"

#include "door/dropfiles/drop_line_values.hpp"

namespace realm {

std::string rbbsNameField(std::span<const std::uint8_t> firstRecords) {
  // Starts as blanks, so 140 bytes of input fill 12 characters and leave 19 blank.
  std::string field(31, ' ');
  for (std::size_t i = 0; i < field.size(); ++i) {
    std::size_t at = kRbbsRecordSize + i;
    if (at < firstRecords.size()) field[i] = static_cast<char>(firstRecords[at]);
  }
  return field;
}

void readRbbsName(std::string_view nameField, DoorCaller& caller) {
  caller.graphicsLevel = 1;
  caller.timeAllowed = 60;
  drop_line::splitRunTogether(nameField, false, caller);
  caller.nameSource = "bytes 128 to 158";
}

}  // namespace realm
