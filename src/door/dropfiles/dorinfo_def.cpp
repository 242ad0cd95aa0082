#include "door/dropfiles/dorinfo_def.hpp"

#include <cstdint>

#include "door/common/door_text.hpp"
#include "door/dropfiles/drop_line_values.hpp"
#include "text/number_format.hpp"

namespace realm {

namespace {

// Leading blank removed once, trailing blanks all, then the value.
long trimmedValue(std::string_view line, long lo, long hi) {
  if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return textValue(line, lo, hi);
}

}  // namespace

DorinfoSpeed dorinfoSpeed(std::string_view line) {
  std::string upper = upperCase(line);
  std::size_t baud = upper.find("BAUD");
  std::string speed;
  // The character just before "BAUD" (normally a blank) is left out.
  if (baud != std::string::npos && baud >= 1) speed = upper.substr(0, baud - 1);
  if (!speed.empty() && speed.front() == ' ') speed.erase(0, 1);
  DorinfoSpeed result;
  result.baudRate = integerValue(speed);
  // Intended: only the text before "BAUD" says local, so a line of LOCAL
  // alone is speed 0 with a caller on the line.
  result.local = speed == "LOCA" || speed == "LOCAL";
  return result;
}

std::string dorinfoFileName(std::string_view parameter) { return "DORINFO" + std::string(parameter) + ".DEF"; }

void readDorinfoLines(const std::vector<std::string>& lines, DoorCaller& caller) {
  auto line = [&](std::size_t n) { return drop_line::line(lines, n); };
  caller.localMode = false;
  std::string_view port = line(4);
  if (port.size() >= 4 && port[3] >= '0' && port[3] <= '9') {
    caller.comPort = static_cast<std::uint8_t>(port[3] - '0');
    if (caller.comPort == 0) caller.localMode = true;
  } else {
    caller.comPort = 0;
    caller.localMode = true;
  }
  DorinfoSpeed speed = dorinfoSpeed(line(5));
  caller.baudRate = static_cast<std::int16_t>(speed.baudRate);
  if (speed.local) caller.localMode = true;
  caller.firstName = cutText(line(7), kCallerNameLength);
  caller.lastName = cutText(line(8), kCallerNameLength);
  caller.nameSource = "lines 7 and 8";
  caller.graphicsLevel = static_cast<std::int16_t>(trimmedValue(line(10), -32768, 32766) + 1);
  caller.accessLevel = static_cast<std::uint16_t>(trimmedValue(line(11), 0, 65535));
  caller.timeAllowed = static_cast<std::int16_t>(trimmedValue(line(12), -32768, 32767));
  caller.firstName = upperCase(caller.firstName);
  caller.lastName = upperCase(caller.lastName);
}

}  // namespace realm
