#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

#include "door/common/door_caller.hpp"
#include "door/line/caller_line.hpp"
#include "door/start/command_line.hpp"

// The second caller, who finds the game busy, is told so in one line on the
// caller's own line and the door ends; no game file is read for it.

namespace realm {

inline constexpr const char* kGameBusy = "Another caller is playing Realmholds right now; please try again later.";

// Where that line goes: the descriptor of "--line=fd:N"; else the TCP socket
// a DOOR32.SYS of comm type 2 names (the one given with --dropfile, or, with
// BBS type 8 configured, the one in `gameDirectory`); else standard output.
// The drop file and Config.dor are only read, never made.
int busyCallerDescriptor(const CommandLine& commandLine, const std::filesystem::path& gameDirectory,
                         const DescriptorProbe& probe = systemDescriptorProbe());

// The busy caller as a visit would read it from Config.dor and the drop
// file, for the visit log: nothing is made, shown or changed. None when the
// drop file cannot be read.
std::optional<DoorCaller> busyCaller(const CommandLine& commandLine, const std::filesystem::path& gameDirectory);

// How long the busy line stays on the caller's screen at most.
inline constexpr int kBusyLineWaitMs = 10'000;

// Writes the line and CR LF to the descriptor, without waiting for a caller
// who does not read; then waits for a key (read from standard input when
// the line went to standard output), for the caller to leave, or `waitMs`,
// whichever comes first. On a TCP socket telnet commands are no key; on
// a terminal one key is enough, without Enter.
void tellBusyCaller(int descriptor, int waitMs = kBusyLineWaitMs);

}  // namespace realm
