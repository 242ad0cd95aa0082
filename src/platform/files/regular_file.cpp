#include "platform/files/regular_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_system.hpp"

namespace realm {

int openRegularFile(const std::filesystem::path& path, int flags) {
  // O_NONBLOCK makes open() return at once on a FIFO without a writer (or
  // a serial device without carrier); O_NOCTTY keeps a terminal from
  // becoming the program's controlling terminal on the way.
  const int fd = fileSystem().open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  auto refuse = [fd](int error) {
    ::close(fd);
    errno = error;
    return -1;
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) return refuse(errno);
  if (!S_ISREG(info.st_mode)) return refuse(ENOENT);
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) return refuse(errno);
  return fd;
}

int openOwnFile(const std::filesystem::path& path, int flags) {
  // Truncated only once it is known to be the game directory's own file.
  const int fd = openRegularFile(path, (flags & ~O_TRUNC) | O_NOFOLLOW);
  if (fd < 0) return -1;
  struct stat info {};
  int error = ::fstat(fd, &info) != 0 ? errno : info.st_nlink > 1 ? EMLINK : 0;
  if (error == 0 && (flags & O_TRUNC) != 0 && fileSystem().ftruncate(fd, 0) != 0) error = errno;
  if (error != 0) {
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace realm
