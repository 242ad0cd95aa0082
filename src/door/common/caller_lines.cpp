/*
 * Formats the caller record as fixed text lines, with labels padded on the left so that the colons
 * line up.
 */
#include "door/common/caller_lines.hpp"

namespace realm {

std::vector<std::string> callerInfoLines(const DoorCaller& caller) {
  // Taking a long makes the 8-bit comPort print as digits too.
  auto number = [](long value) { return std::to_string(value); };
  return {
      "    Baud rate: " + number(caller.baudRate),
      std::string("        Local: ") + (caller.localMode ? "TRUE" : "FALSE"),
      "     Graphics: " + number(caller.graphicsLevel),
      "    Time left: " + number(caller.timeAllowed),
      "     Com Port: " + number(caller.comPort),
      "         User: " + caller.firstName + " " + caller.lastName,
      " Access level: " + number(caller.accessLevel),
  };
}

}  // namespace realm
