#include "door/spy/spy_socket.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "door/spy/spy_protocol.hpp"

namespace realm {

namespace {

constexpr int kBacklog = 4;

std::string failure(const char* what, int error) {
  return std::string(kSpySocketName) + ": " + what + ": " + std::strerror(error);
}

}  // namespace

SpySocket listenOnSpySocket(std::string& why) {
  SpySocket made;
  // lstat, so a symbolic link is seen as one and what it names is never
  // touched.
  struct stat old {};
  if (lstat(kSpySocketName, &old) == 0) {
    if (!S_ISSOCK(old.st_mode)) {
      why = kSpyNotASocket;
      return made;
    }
    // A socket left by a door that ended without removing it.
    if (unlink(kSpySocketName) != 0 && errno != ENOENT) {
      why = failure("cannot remove the old socket", errno);
      return made;
    }
  } else if (errno != ENOENT) {
    why = failure("cannot look at it", errno);
    return made;
  }

  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    why = failure("cannot make the socket", errno);
    return made;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, kSpySocketName, sizeof kSpySocketName);
  // The umask makes it 0600 as it is made: there is no moment when another
  // account could connect.
  const mode_t umaskBefore = umask(0177);
  const int bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const int bindError = errno;
  umask(umaskBefore);
  if (bound != 0) {
    // Something took the name since the look (bind never replaces one).
    why = failure("cannot make the socket", bindError);
    ::close(fd);
    return made;
  }
  struct stat mine {};
  const bool seen = lstat(kSpySocketName, &mine) == 0;
  if (!seen || !S_ISSOCK(mine.st_mode)) {
    why = failure("cannot look at the new socket", seen ? EEXIST : errno);
    ::close(fd);
    return made;
  }
  made = SpySocket{fd, mine.st_dev, mine.st_ino};
  if (listen(fd, kBacklog) != 0) {
    why = failure("cannot listen", errno);
    removeSpySocket(made);
  }
  return made;
}

void removeSpySocket(SpySocket& socket) {
  if (socket.fd < 0) return;
  struct stat now {};
  if (lstat(kSpySocketName, &now) == 0 && S_ISSOCK(now.st_mode) && now.st_dev == socket.device &&
      now.st_ino == socket.inode)
    unlink(kSpySocketName);
  ::close(socket.fd);
  socket = SpySocket{};
}

}  // namespace realm
