#pragma once
#include <filesystem>
#include <string_view>

#include "door/caller_line.hpp"
#include "door/command_line.hpp"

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

// Writes the line and CR LF to the descriptor, without waiting for a caller
// who does not read.
void tellBusyCaller(int descriptor);

}  // namespace realm
