#pragma once
#include <cstdint>
#include <string>

#include "platform/time/clock.hpp"

// The door kit's record of the current caller and line: one for the whole
// run, zero, false or empty at the start, filled once by the start-up (from
// the drop file, the local-mode questions or the maintenance pseudo-caller)
// and afterwards changed only by the sysop's time keys (timeCredit).

namespace realm {

inline constexpr std::size_t kCallerNameLength = 30;

struct DoorCaller {
  std::string firstName;         // at most 30 characters
  std::string lastName;          // at most 30 characters
  std::int16_t baudRate = 0;     // line speed; 0 when the drop file gives none
  std::uint8_t comPort = 0;      // 0..4; the configured port unless the drop file names one
  std::int16_t timeAllowed = 0;  // minutes the caller may stay
  // 1 plain text, 2 graphics without ANSI colour ("G" files), 3 ANSI colour
  // ("C" files), 4 ANSI colour with the "M" files.
  std::int16_t graphicsLevel = 0;
  std::uint16_t accessLevel = 0;  // security level
  std::uint8_t nodeNumber = 0;    // node of a multi-line BBS (DORINFO file name)
  bool localMode = false;         // no caller's line: the sysop plays at the keyboard
  bool ansiCapable = false;       // graphicsLevel >= 3, computed once at start-up
  std::int16_t timeCredit = 0;    // the sysop's adjustment in minutes
  TimeOfDay visitStart{};         // time of day the visit began
  // The caller's line as a DOOR32.SYS names it: the inherited descriptor
  // (-1 when the drop file names none) and whether it is a telnet socket
  // (comm type 2) rather than a serial line (comm type 1).
  int lineHandle = -1;
  bool telnetLine = false;
  // The handle is the line only when it is a connected TCP socket (a
  // DOOR32.SYS of comm type 0 that still names the caller's socket).
  bool lineOnlyIfSocket = false;
  // The BBS's free-text real name, as the drop file gives it beside the
  // login name the names above come from (DOOR32.SYS, DOOR.SYS); empty
  // otherwise.
  std::string realName;
  // Where in the drop file the names above and the real name were found,
  // for the sysop ("line 7, the login name"); empty when the file holds no
  // such name.
  std::string nameSource;
  std::string realNameSource;

  bool operator==(const DoorCaller&) const = default;
};

}  // namespace realm
