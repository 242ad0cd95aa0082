/*
 * Takes the caller from command-line words by position; a missing word reads as empty text, so a
 * short command line needs no check of its own.
 */
#include "door/dropfiles/quickbbs_parameters.hpp"

#include "door/common/door_text.hpp"
#include "door/dropfiles/drop_line_values.hpp"
#include "text/number_format.hpp"

namespace realm {

void readQuickParameters(const std::vector<std::string>& parameters, DoorCaller& caller) {
  auto parameter = [&](std::size_t n) { return drop_line::line(parameters, n); };
  caller.accessLevel = 0;
  caller.localMode = false;
  // A port that is already set stays; only 0 becomes 1.
  if (caller.comPort == 0) caller.comPort = 1;
  caller.baudRate = static_cast<std::int16_t>(integerValue(parameter(1)));
  if (caller.baudRate == 0) caller.localMode = true;
  caller.timeAllowed = static_cast<std::int16_t>(integerValue(parameter(2)));
  caller.firstName = cutText(parameter(4), kCallerNameLength);
  caller.lastName = cutText(parameter(5), kCallerNameLength);
  caller.nameSource = "command-line parameters 4 and 5";
  // Only the exact text "1" gives level 3; a missing parameter gives 1.
  caller.graphicsLevel = parameter(6) == "1" ? 3 : 1;
}

}  // namespace realm
