#pragma once
#include <string>
#include <vector>

#include "door/common/door_caller.hpp"

// QuickBBS hands the caller over on the door's command line: parameter 1
// the line speed (0 local), 2 the minutes allowed, 4 and 5 the first and
// last name, 6 "1" for ANSI.

namespace realm {

// The caller from the command-line parameters 1..6 (index 0 is parameter 1).
void readQuickParameters(const std::vector<std::string>& parameters, DoorCaller& caller);

}  // namespace realm
