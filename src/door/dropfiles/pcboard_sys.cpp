/*
 * Fills the caller from one fixed-size binary record: single bytes pick speed, local mode and
 * graphics, and three stored floats become whole minutes from 0 to 255.
 */
#include "door/dropfiles/pcboard_sys.hpp"

#include <cmath>
#include <string_view>

#include "door/dropfiles/drop_line_values.hpp"
#include "text/number_format.hpp"

namespace realm {

// The top bit of the third byte is the sign and takes the place of the mantissa's leading 1, which
// is added back here. Bytes 00 00 70 8C: exponent 140 - 129 = 11, mantissa 0.875, so 1.875 * 2048
// = 3840. An exponent byte of 0 means zero whatever the other bytes hold.
double mbfValue(std::span<const std::uint8_t, 4> bytes) {
  int exponent = bytes[3];
  if (exponent == 0) return 0.0;
  bool negative = (bytes[2] & 0x80) != 0;
  double mantissa = ((bytes[2] & 0x7F) * 65536.0 + bytes[1] * 256.0 + bytes[0]) / 8388608.0;
  double value = std::ldexp(1.0 + mantissa, exponent - 129);
  return negative ? -value : value;
}

// Each time loses its fraction before the subtraction: 30000, 3600 and 30090 give 3510 seconds,
// 58.5 minutes, so 59.
int pcBoardMinutes(double t72, double t76, double t80) {
  double minutes = (std::trunc(t76) - (std::trunc(t80) - std::trunc(t72))) / 60.0;
  double nearest = std::round(minutes);  // halves away from zero
  if (nearest > 255) return 255;
  // A negative result has no meaning for the caller's time: none is left.
  if (nearest < 0) return 0;
  return static_cast<int>(nearest);
}

void readPcBoardRecord(std::span<const std::uint8_t, kPcBoardRecordSize> record, DoorCaller& caller) {
  caller.accessLevel = 0;
  caller.localMode = false;
  drop_line::splitRunTogether(std::string_view(reinterpret_cast<const char*>(record.data() + 14), 25), true, caller);
  caller.nameSource = "bytes 14 to 38";
  switch (record[10]) {
    case '1': caller.baudRate = 1200; break;
    case '2': caller.baudRate = 2400; break;
    case '4': caller.baudRate = 4800; break;
    case '9': caller.baudRate = 9600; break;
    case 'L':
      caller.baudRate = 300;
      caller.localMode = true;
      break;
    default: caller.baudRate = 300; break;
  }
  caller.graphicsLevel = record[57] == '0' ? 1 : 3;
  auto timeValue = [&](std::size_t offset) { return mbfValue(record.subspan(offset).first<4>()); };
  caller.timeAllowed = static_cast<std::int16_t>(pcBoardMinutes(timeValue(72), timeValue(76), timeValue(80)));
  caller.firstName = upperCase(caller.firstName);
  caller.lastName = upperCase(caller.lastName);
}

}  // namespace realm
