/*
 * Keeps one descriptor open for the object's life and takes or drops an exclusive flock on it,
 * held_ recording the outcome.
 */
#include "platform/files/command_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/regular_file.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm {

CommandLock::CommandLock(const std::filesystem::path& gameDirectory) {
  // The lock file's rules are VisitLock's: a plain file, no link followed.
  fd_ = openRegularFile(gameDirectory / kLockFileName, O_RDONLY | O_CREAT | O_NOFOLLOW);
  if (fd_ < 0) throw RuntimeError(errno, kLockFileName);
}

CommandLock::~CommandLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool CommandLock::tryTake() {
  if (held_) return true;
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    held_ = true;
    return true;
  }
  // A signal's interruption counts as not taken, like another holder; the caller tries again.
  if (errno == EWOULDBLOCK || errno == EINTR) return false;
  throw RuntimeError(errno, kLockFileName);
}

void CommandLock::release() {
  if (!held_) return;
  // Cleared before the unlock, so even when that throws, a second release() does nothing.
  held_ = false;
  if (::flock(fd_, LOCK_UN) != 0) throw RuntimeError(errno, kLockFileName);
}

}  // namespace realm
