/*
 * Reads and replaces whole league files, putting the full path and the cause into the platform
 * layer's errors. A failed read leaves as a LeagueFileError, a failed write as the RuntimeError it
 * was, with advice added.
 */
#include "league/league_files.hpp"

#include <cstring>

#include "league/json_document.hpp"
#include "platform/files/file_writes.hpp"
#include "platform/files/runtime_error.hpp"
#include "platform/files/typed_file.hpp"

namespace realm::league {

std::string runtimeErrorCause(int code) {
  // kShortRead is the run-time's own code, so it is answered before strerror is asked.
  if (code == kShortRead) return "shorter or longer than it should be";
  return std::strerror(code);
}

void writeLeagueFile(const std::filesystem::path& path, std::string_view text) {
  try {
    replaceFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  } catch (const RuntimeError& error) {
    throw error.withAdvice(path.string() + ": cannot be written (" + runtimeErrorCause(error.code()) + ")");
  }
}

std::optional<std::string> readLeagueFileIfPresent(const std::filesystem::path& path, std::size_t limit) {
  try {
    return readSmallFileWhole(path, limit, path.string());
  } catch (const RuntimeError& error) {
    // A short read here means the file passed the limit, so the message gives that limit in bytes.
    const std::string what = error.code() == kShortRead ? "larger than " + std::to_string(limit) + " bytes"
                                                        : "cannot be read (" + runtimeErrorCause(error.code()) + ")";
    throw LeagueFileError(path.string(), 0, "", what);
  }
}

std::string readLeagueFile(const std::filesystem::path& path, std::size_t limit) {
  std::optional<std::string> text = readLeagueFileIfPresent(path, limit);
  if (!text) throw LeagueFileError(path.string(), 0, "", "missing");
  return *text;
}

}  // namespace realm::league
