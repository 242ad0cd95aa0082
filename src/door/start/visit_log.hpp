#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "door/common/door_caller.hpp"
#include "platform/time/clock.hpp"

// The game's visit log, REALMHLD.LOG in the game directory: one line for
// every run that touches the game, for the sysop who wants to know who came
// and how their visit ended. Each line is written whole with O_APPEND, so
// the lines of two doors never mix, and logrotate's copytruncate can rotate
// the file under a running door.

namespace realm {

inline constexpr const char* kVisitLogFileName = "REALMHLD.LOG";

struct VisitLogEntry {
  CalendarDate date;
  TimeOfDay time;   // when the run began
  int node = 0;
  std::string caller;  // empty: no caller known (a busy line, bulletins)
  int nation = 0;      // 0: none played
  std::string nationName;
  std::string ending;  // how the run ended ("quit and saved", "carrier lost", ...)
  long long minutes = 0;
};

// The caller's node and name, as the drop file gave them.
void nameCaller(VisitLogEntry& entry, const DoorCaller& caller);

// The entry as its line, with the line end: date, time, node, caller,
// nation, ending and minutes, separated by two blanks. The texts are code
// page 437 and the line is UTF-8, so a terminal or an editor shows the
// names as the PC did; control characters in them (a name from a damaged
// drop file) show as '?', so an entry is always exactly one line of
// printable text.
std::string visitLogLine(const VisitLogEntry& entry);

// The entry a line of the log holds (given without its line end), or
// nothing for a line not of that form. Texts are split at their two-blank
// separators: the caller ends before the first "  nation N " or "  no
// nation", the ending begins after the last separator, so a nation name
// with two blanks in it reads back whole. A caller shown as "(no caller)"
// reads back empty. The texts come back as code page 437; a line that is no
// UTF-8 (the log of an earlier version, which wrote the drop file's bytes
// as they were) is read as code page 437 already.
//
// A caller's blanks at the end are not read: an earlier version wrote one
// after a one-word login.
std::optional<VisitLogEntry> parseVisitLogLine(std::string_view line);

// Appends the entry to REALMHLD.LOG in `gameDirectory` (made if missing,
// never through a symlink). A log that cannot be written stops nothing: the
// reason goes to standard error in one line, and false is returned.
bool appendVisitLog(const std::filesystem::path& gameDirectory, const VisitLogEntry& entry);

}  // namespace realm
