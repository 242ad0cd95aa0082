#include "door/dropfiles/door32_sys.hpp"

#include <climits>

#include "door/dropfiles/drop_line_values.hpp"

namespace realm {

namespace {

using drop_line::line;
using drop_line::number;

constexpr long kCommLocal = 0;
constexpr long kCommSerial = 1;
constexpr long kCommTelnet = 2;

// Emulation 0 is plain text; ANSI and the richer kinds (Avatar, RIP,
// maximum graphics), which all understand ANSI colour, are shown as ANSI.
// A value the file format does not know is taken as plain text.
std::int16_t graphicsLevel(std::string_view emulation) {
  long value = number(emulation, 0, 1000);
  return value >= 1 && value <= 4 ? 3 : 1;
}

// A descriptor number, or -1 when the line holds none (empty, negative,
// not a number, or beyond any descriptor).
int handleValue(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos) return -1;
  return static_cast<int>(number(text, 0, INT_MAX));
}

}  // namespace

void readDoor32Lines(const std::vector<std::string>& lines, DoorCaller& caller) {
  const long comm = number(line(lines, 1), 0, 1000);
  caller.localMode = comm == kCommLocal;
  caller.lineHandle = handleValue(line(lines, 2));
  caller.telnetLine = comm != kCommSerial;
  // Some BBSes write comm type 0 for their socket doors with the caller's
  // socket still on line 2 (standard input is /dev/null there): a connected
  // TCP socket on line 2 is then the caller's line. Others write it for a
  // door they run on a terminal they relay, their own socket leaked on
  // line 2; the line's plan tells the two apart (planCallerLine).
  caller.lineOnlyIfSocket = comm != kCommSerial && comm != kCommTelnet;
  caller.baudRate = drop_line::speed(line(lines, 3));
  // Mended: the nation followed the real name, a free text that BBS users
  // may edit and that need not be unique, so a second account that took
  // another's real name took that caller's nation. The login name (line 7),
  // which the BBS keeps unique, names the caller; the real name only when
  // the file has no login name, or for a sysop who asks for it.
  drop_line::takeNames(lines, 7, 6, caller);
  caller.accessLevel = static_cast<std::uint16_t>(number(line(lines, 8), 0, 65535));
  caller.timeAllowed = static_cast<std::int16_t>(number(line(lines, 9), -32768, 32767));
  caller.graphicsLevel = graphicsLevel(line(lines, 10));
  caller.nodeNumber = static_cast<std::uint8_t>(number(line(lines, 11), 0, 255));
}

}  // namespace realm
