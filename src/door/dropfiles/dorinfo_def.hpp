#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "door/common/door_caller.hpp"

// DORINFOn.DEF (Rbbs-pc 16.1 and above), a text file: line 4 the port
// ("COM1" .. "COM9", "COM0" local), 5 the speed ("2400 BAUD", "LOCAL BAUD"),
// 7 and 8 the first and last name, 10 the graphics, 11 the security level,
// 12 the minutes allowed.

namespace realm {

// The caller from the file's lines (missing lines empty).
void readDorinfoLines(const std::vector<std::string>& lines, DoorCaller& caller);
// The speed line's value and whether it says the caller is local.
struct DorinfoSpeed {
  int baudRate = 0;
  bool local = false;
};
DorinfoSpeed dorinfoSpeed(std::string_view line);
// The DORINFO file name for the first parameter ("" for none).
std::string dorinfoFileName(std::string_view parameter);

}  // namespace realm
