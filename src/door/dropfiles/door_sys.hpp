#pragma once
#include <string>
#include <vector>

#include "door/common/door_caller.hpp"

// DOOR.SYS: the 52-line drop file (and its older 31-line form, whose first
// 31 lines are the same). The lines read:
//   1 port, "COM1:" .. "COM4:"; "COM0:" is local
//   2 line speed
//   4 node number
//  10 the caller's full name (the real name)
//  15 security level
//  19 minutes left
//  20 graphics: "GR" ANSI, "NG" plain, "7E" plain (7-bit), "RIP" ANSI
//  36 the caller's alias (the login name), 52-line form only: the names
//     come from it, or from line 10 when it is missing or blank

namespace realm {

inline constexpr const char* kDoorSysFileName = "DOOR.SYS";

// Fills the caller from the file's lines; missing lines read as empty.
void readDoorSysLines(const std::vector<std::string>& lines, DoorCaller& caller);

}  // namespace realm
