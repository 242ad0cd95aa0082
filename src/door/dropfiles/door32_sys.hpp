#pragma once
#include <string>
#include <vector>

#include "door/common/door_caller.hpp"

// DOOR32.SYS, the drop file of today's BBS programs: eleven text lines.
//   1 comm type: 0 local, 1 serial, 2 telnet (an inherited TCP socket)
//   2 comm or socket handle (a descriptor the door inherits)
//   3 line speed
//   4 BBS software and version (not used)
//   5 user record number (not used)
//   6 the caller's real name
//   7 the caller's alias (handle)
//   8 security level
//   9 minutes left
//  10 emulation: 0 ASCII, 1 ANSI, 2 Avatar, 3 RIP, 4 maximum graphics
//  11 node number

namespace realm {

inline constexpr const char* kDoor32FileName = "DOOR32.SYS";

// Fills the caller from the file's lines; missing lines read as empty (a
// missing comm type is 0, local mode).
void readDoor32Lines(const std::vector<std::string>& lines, DoorCaller& caller);

}  // namespace realm
