#include "door/dropfiles/door_sys.hpp"

#include "door/dropfiles/drop_line_values.hpp"
#include "text/number_format.hpp"

namespace realm {

namespace {

using drop_line::line;
using drop_line::number;

// "GR" and "RIP" callers get ANSI colour; "NG" and "7E" (and anything the
// file format does not know) plain text.
std::int16_t graphicsLevel(std::string_view graphics) {
  std::string word = upperCase(graphics);
  while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) word.pop_back();
  while (!word.empty() && (word.front() == ' ' || word.front() == '\t')) word.erase(0, 1);
  return word == "GR" || word == "RIP" ? 3 : 1;
}

}  // namespace

void readDoorSysLines(const std::vector<std::string>& lines, DoorCaller& caller) {
  std::string port = upperCase(line(lines, 1));
  caller.lineHandle = -1;
  caller.telnetLine = false;
  // "COMn:" names the port; COM0 (or a line that names no port) is local.
  char digit = port.size() >= 4 && port.starts_with("COM") ? port[3] : '\0';
  caller.localMode = digit < '1' || digit > '9';
  if (digit >= '1' && digit <= '4') caller.comPort = static_cast<std::uint8_t>(digit - '0');
  caller.baudRate = drop_line::speed(line(lines, 2));
  caller.nodeNumber = static_cast<std::uint8_t>(number(line(lines, 4), 0, 255));
  // The alias (line 36 of the 52-line file) is the login name where the BBS
  // writes one: unique, unlike the full name of line 10.
  drop_line::takeNames(lines, 36, 10, caller);
  caller.accessLevel = static_cast<std::uint16_t>(number(line(lines, 15), 0, 65535));
  caller.timeAllowed = static_cast<std::int16_t>(number(line(lines, 19), -32768, 32767));
  caller.graphicsLevel = graphicsLevel(line(lines, 20));
}

}  // namespace realm
