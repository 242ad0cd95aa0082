/*
 * Opens, appends and closes within each call, so no descriptor is kept between commits, and a
 * failed open or write is not reported to the caller.
 */
#include "platform/files/commit_log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace realm {

void noteCommit(const std::filesystem::path& gameDirectory, std::uint64_t generation, std::uint64_t base) {
  const char* log = std::getenv("REALMHOLDS_COMMIT_LOG");
  if (log == nullptr || *log == '\0') return;
  // O_APPEND puts each write at the file's end as it is then, also when another process has just
  // lengthened it.
  const int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return;
  // One write of one line: lines of several runs never interleave.
  const std::string line = std::to_string(generation) + " " + std::to_string(base) + " " +
                           std::to_string(::getpid()) + " " + gameDirectory.string() + "\n";
  [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
  ::close(fd);
}

}  // namespace realm
