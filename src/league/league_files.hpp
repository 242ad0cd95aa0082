#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The league's files in and beside the game directory.

namespace realm::league {

// The board's league settings; a game directory without it has no league.
inline constexpr const char* kSettingsFile = "LEAGUE.CFG";

// The whole of the file at `path` (no longer than `limit` bytes);
// LeagueFileError naming it when it is missing, no regular file or longer.
std::string readLeagueFile(const std::filesystem::path& path, std::size_t limit);
// The same, or nothing when no file of that name is there.
std::optional<std::string> readLeagueFileIfPresent(const std::filesystem::path& path, std::size_t limit);

// Replaces the file at `path` with `text` in one step (a reader sees the
// old file or the new one whole). A failure is the run-time error, whose
// report names the file alone, with advice naming its whole path and the
// cause: "/var/spool/x/A_B_00000001.rlp: cannot be written (No space left
// on device)".
void writeLeagueFile(const std::filesystem::path& path, std::string_view text);

// What a run-time error's code says: the system's words for an errno
// value, and the run-time's own for a short read.
std::string runtimeErrorCause(int code);

}  // namespace realm::league
