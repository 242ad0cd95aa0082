#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// The league's files in and beside the game directory.

namespace realm::league {

// The board's league settings; a game directory without it has no league.
inline constexpr const char* kSettingsFile = "LEAGUE.CFG";

// The whole of the file at `path` (no longer than `limit` bytes);
// LeagueFileError naming it when it is missing, no regular file or longer.
std::string readLeagueFile(const std::filesystem::path& path, std::size_t limit);
// The same, or nothing when no file of that name is there.
std::optional<std::string> readLeagueFileIfPresent(const std::filesystem::path& path, std::size_t limit);

}  // namespace realm::league
