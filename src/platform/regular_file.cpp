#include "platform/regular_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace realm {

int openRegularFile(const std::filesystem::path& path, int flags) {
  // O_NONBLOCK makes open() return at once on a FIFO without a writer (or
  // a serial device without carrier); O_NOCTTY keeps a terminal from
  // becoming the program's controlling terminal on the way.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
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

}  // namespace realm
