/*
 * Opens the lock file, tries for an exclusive flock without blocking, and tries again after a
 * delay until the allowed waits are used up. A successful try hands the descriptor to the
 * RosterLock, whose destructor closes it and so frees the lock. The lock file itself stays in
 * place.
 */
#include "league/roster_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/regular_file.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm::league {

std::filesystem::path RosterLock::lockFile(const std::filesystem::path& roster) {
  std::filesystem::path lock = roster;
  lock += ".lock";
  return lock;
}

std::optional<RosterLock> RosterLock::wait(const std::filesystem::path& roster, Clock& clock, int waitSeconds) {
  const std::filesystem::path path = lockFile(roster);
  // As the game's lock: never through a symlink, never a FIFO or a device.
  const int fd = openRegularFile(path, O_RDONLY | O_CREAT | O_NOFOLLOW);
  if (fd < 0) throw RuntimeError(errno, path.string());
  for (int waited = 0;; ++waited) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return RosterLock(fd);
    if (errno != EWOULDBLOCK) {
      // Saved first, because close may change errno.
      const int error = errno;
      ::close(fd);
      throw RuntimeError(error, path.string());
    }
    // Tested after the try: waitSeconds 2 gives three tries and two delays, 0 a single try.
    if (waited >= waitSeconds) {
      ::close(fd);
      return std::nullopt;
    }
    clock.delay(1000);
  }
}

RosterLock::~RosterLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace realm::league
