#pragma once
#include <filesystem>
#include <ostream>

#include "door/line/caller_line.hpp"
#include "door/start/command_line.hpp"
#include "platform/files/runtime_error.hpp"
#include "platform/time/clock.hpp"

// "realmholds --check": the start of a visit read as the visit reads it and
// told to the sysop, line by line. Config.dor and the drop file go through
// the visit's own readers, the caller's line is planned as the visit plans
// it and only looked at: nothing is sent to the line, no lock is taken, and
// no file is made or changed (a missing Config.dor is not written).

namespace realm {

struct DoorCheck {
  const CommandLine& commandLine;
  Clock& clock;
  // The game directory as the sysop knows it, for the report.
  std::filesystem::path gameDirectory;
  // Where Config.dor and the drop files are read: the current directory,
  // which is the game directory, in a run.
  std::filesystem::path directory = ".";
  DescriptorProbe probe = systemDescriptorProbe();
  // The account the visit runs as, whose files and directory it may use.
  unsigned account = runningAccount();
};

// Writes the report on `out`, each line at most 79 columns, and gives the
// exit code: 0 when everything was read and a visit could be played; 1
// when it could not (no caller name, no minutes, no caller on the line, a
// drop file that cannot be opened, where a visit ends with 0 after its
// message); else the code the visit would end with: the run-time error's
// for a lock file, Config.dor, drop file or world file it could not use
// or a game directory it could not save in (100 for a file too short for
// the configured type's record, with the line that says how to change the
// type; the file's owner and the chown that mends it for one of another
// account's).
int runDoorCheck(const DoorCheck& check, std::ostream& out);

}  // namespace realm
