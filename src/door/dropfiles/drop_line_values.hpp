#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "door/common/door_caller.hpp"

// Small rules shared by the readers of the text drop files: the line
// accessor serves every reader; the rest the files of today's BBS programs
// (DOOR32.SYS, DOOR.SYS).

namespace realm::drop_line {

// Line (or parameter) n, 1-based; empty when there are fewer.
std::string_view line(const std::vector<std::string>& lines, std::size_t n);

// The line's number with blanks and tabs around it ignored, within lo..hi;
// 0 when the line holds no number or one outside that range.
long number(std::string_view line, long lo, long hi);

// A line speed: today's speeds (38400, 115200) exceed the 16-bit field, and
// are kept as its largest value; a line that holds no number gives 0.
std::int16_t speed(std::string_view line);

// The full name split at its first blank (blanks around the name dropped):
// the first word is the first name, the rest of the text the last name;
// each cut to 30 characters and upper-cased.
void splitFullName(std::string_view name, DoorCaller& caller);

// The name split of the RBBS-PC and PCBoard files: the characters before
// the first separator (a blank, or NUL too when `nulSeparates`) are the
// first name, every later character that is no separator the last name;
// each stops at 30.
void splitRunTogether(std::string_view field, bool nulSeparates, DoorCaller& caller);

// The caller's names from the login line (`loginLine`), or from the real
// name line when that is empty or blank; the real name kept beside them,
// and where each was found.
void takeNames(const std::vector<std::string>& lines, std::size_t loginLine, std::size_t realNameLine,
               DoorCaller& caller);

// For a sysop who wants the nation to follow the BBS's real name
// (--identity=real): the caller's names from the real name the drop file
// gave, when it gave one.
void useRealName(DoorCaller& caller);

}  // namespace realm::drop_line
