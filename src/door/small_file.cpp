/*
 * Reads at most limit bytes of a regular file; failing to open it, or finding another kind, gives
 * nullopt with errno set, while a failed read throws.
 */
#include "door/small_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/runtime_error.hpp"

namespace realm {

std::optional<std::string> readSmallFile(const std::filesystem::path& path, std::string_view name,
                                         std::size_t limit) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return std::nullopt;
  }
  std::string bytes;
  char buffer[4096];
  while (bytes.size() < limit) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, because close may change errno.
      int error = errno;
      ::close(fd);
      throw RuntimeError(error, std::string(name));
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // The last read can overshoot: with limit 5000, two full reads give 8192 bytes, cut here to
  // 5000.
  if (bytes.size() > limit) bytes.resize(limit);
  return bytes;
}

}  // namespace realm
