#pragma once
#include <string>
#include <vector>

#include "door/common/door_caller.hpp"

namespace realm {

// The drop file's caller as the sysop's panels list it, a field a line:
// baud rate, local, graphics, time left, com port, user and access level.
std::vector<std::string> callerInfoLines(const DoorCaller& caller);

}  // namespace realm
