#include "league/league_files.hpp"

#include "league/json_document.hpp"
#include "platform/files/file_writes.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm::league {

std::optional<std::string> readLeagueFileIfPresent(const std::filesystem::path& path, std::size_t limit) {
  try {
    return readSmallFileWhole(path, limit, path.string());
  } catch (const RuntimeError& error) {
    const std::string what = error.code() == kShortRead ? "larger than " + std::to_string(limit) + " bytes"
                                                        : "cannot be read (error " + std::to_string(error.code()) + ")";
    throw LeagueFileError(path.string(), 0, "", what);
  }
}

std::string readLeagueFile(const std::filesystem::path& path, std::size_t limit) {
  std::optional<std::string> text = readLeagueFileIfPresent(path, limit);
  if (!text) throw LeagueFileError(path.string(), 0, "", "missing");
  return *text;
}

}  // namespace realm::league
