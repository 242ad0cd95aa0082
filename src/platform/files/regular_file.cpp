#include "platform/files/regular_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/directory_owner.hpp"
#include "platform/files/file_system.hpp"

namespace realm {

namespace {

// open(2), and with O_CREAT whether this call made the file: a name that
// is there is opened without O_CREAT, a missing one made with O_EXCL, and
// one another made in between is opened again the first way. A few rounds
// at most; a name that keeps coming and going, or holds no regular file,
// is opened as asked, as made by another.
int openNotingCreation(const std::filesystem::path& path, int flags, mode_t mode, bool& created) {
  created = false;
  if ((flags & O_CREAT) == 0) return fileSystem().open(path.c_str(), flags, mode);
  if ((flags & O_EXCL) != 0) {
    const int fd = fileSystem().open(path.c_str(), flags, mode);
    created = fd >= 0;
    return fd;
  }
  for (int round = 0; round < 3; ++round) {
    const int fd = fileSystem().open(path.c_str(), flags & ~O_CREAT, mode);
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) return fd;
    // Anything else there is opened as asked, for the answer the system
    // gives that (EISDIR for a directory opened to be made, say).
    if (fd >= 0) {
      ::close(fd);
      break;
    }
    if (errno != ENOENT) return fd;
    const int made = fileSystem().open(path.c_str(), flags | O_EXCL, mode);
    if (made >= 0 || errno != EEXIST) {
      created = made >= 0;
      return made;
    }
  }
  return fileSystem().open(path.c_str(), flags, mode);
}

}  // namespace

int openRegularFile(const std::filesystem::path& path, int flags, mode_t createMode) {
  // O_NONBLOCK makes open() return at once on a FIFO without a writer (or
  // a serial device without carrier); O_NOCTTY keeps a terminal from
  // becoming the program's controlling terminal on the way.
  bool created = false;
  const int fd = openNotingCreation(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, createMode, created);
  if (fd < 0) return -1;
  if (created) takeDirectoryOwner(fd, path.parent_path());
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
