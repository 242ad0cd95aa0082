#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string_view>

// A file the league's set-up makes, never one it replaces: written whole
// under a new name, flushed, then given its own name only if nothing has
// it (renameat2's RENAME_NOREPLACE, or a hard link where the file system
// has no such rename). A run killed at any moment leaves no file of that
// name or the whole file; a file of that name made meanwhile is kept.

namespace realm::league {

// Writes `text` to the new file `path` with `mode` (less the umask) from
// its first instant. An existing file is LeagueFileError naming it; a
// failed write the run-time error, and no file of that name.
void writeNewFileWhole(const std::filesystem::path& path, std::string_view text, mode_t mode);

}  // namespace realm::league
