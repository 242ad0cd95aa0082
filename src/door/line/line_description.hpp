#pragma once
#include <optional>
#include <string>

#include "door/line/line_choice.hpp"

// The caller's line told in words for the sysop, found by looking at the
// descriptors and the device only: nothing is read from the line, written
// to it, opened or changed on it.

namespace realm {

// What descriptor `fd` is: "a TCP socket connected to 127.0.0.1:4023",
// "the terminal /dev/pts/3", "a pipe", "/dev/null"...; whether it is open,
// and whether its far end has already gone.
std::string describeDescriptor(int fd);

// The line of a choice: standard input and output, descriptor N, or the
// serial device (whether it is there and this account may open it).
std::string describeLineChoice(const LineChoice& line);

// Why no caller could be heard on the line: a descriptor that is not open,
// is /dev/null or whose far end has gone, a device that is not there.
// Nothing when a caller may be on it.
std::optional<std::string> lineClosedReason(const LineChoice& line);

}  // namespace realm
