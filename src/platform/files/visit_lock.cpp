#include "platform/files/visit_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/regular_file.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm {

std::optional<VisitLock> VisitLock::tryAcquire(const std::filesystem::path& gameDirectory) {
  std::filesystem::path path = gameDirectory / kLockFileName;
  // The lock file must be a plain file of the game directory: a symlink is
  // not followed (it could make the door create a file elsewhere), and a
  // FIFO, a device or a directory of that name stops the door with the
  // run-time report instead of holding it in open() or locking something
  // that is no file.
  // Read-only is enough for flock(): a lock file made by another account
  // (the new-game program run as root) still locks for the door's.
  int fd = openRegularFile(path, O_RDONLY | O_CREAT | O_NOFOLLOW);
  if (fd < 0) throw RuntimeError(errno, kLockFileName);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return std::nullopt;
    throw RuntimeError(error, kLockFileName);
  }
  return VisitLock(fd);
}

VisitLock::~VisitLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace realm
