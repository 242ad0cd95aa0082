/*
 * Writes the text to the path with ".new" added, moves it to its own name in a step that fails if
 * that name is taken, then syncs the directory. Run-time errors are rethrown with advice naming
 * the target and the cause.
 */
#include "league/new_file_whole.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "league/json_document.hpp"
#include "league/league_files.hpp"
#include "platform/files/file_writes.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm::league {

namespace {

// Gives `temporary` the name `path` unless something has it: 0, or errno.
int nameWithoutReplacing(const std::filesystem::path& temporary, const std::filesystem::path& path) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // These two codes mean the no-replace rename is not supported here. link also fails with EEXIST
  // on a taken name, so the fallback keeps the same rule.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(temporary.c_str(), path.c_str()) != 0) return errno;
  ::unlink(temporary.c_str());
  return 0;
}

}  // namespace

void writeNewFileWhole(const std::filesystem::path& path, std::string_view text, mode_t mode) {
  const std::string name = path.string();
  std::filesystem::path temporary = path;
  temporary += ".new";
  try {
    NewFile file(temporary, name, {}, mode);
    file.append({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    file.finish();
    if (const int error = nameWithoutReplacing(temporary, path); error != 0) {
      file.discard();
      if (error == EEXIST) throw LeagueFileError(name, 0, "", "exists; it is never replaced");
      throw RuntimeError(error, name);
    }
    // The new name is an entry of the directory, so this sync has to follow the rename.
    syncDirectory(path.parent_path(), name);
  } catch (const RuntimeError& error) {
    throw error.withAdvice(name + ": cannot be written (" + runtimeErrorCause(error.code()) + ")");
  }
}

}  // namespace realm::league
