/*
 * Holds an exclusive flock for as long as the descriptor stays open, so the destructor's close
 * ends the lock.
 */
#include "platform/visit_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/runtime_error.hpp"

namespace realm {

std::optional<VisitLock> VisitLock::tryAcquire(const std::filesystem::path& gameDirectory) {
  std::filesystem::path path = gameDirectory / kLockFileName;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw RuntimeError(errno, kLockFileName);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since close may change errno and the test below tells a held lock from a real
    // failure.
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
