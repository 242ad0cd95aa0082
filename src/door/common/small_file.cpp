#include "door/common/small_file.hpp"

#include <unistd.h>

#include <cerrno>

#include "platform/files/regular_file.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm {

std::optional<std::string> readSmallFileCut(const std::filesystem::path& path, std::string_view name,
                                            std::size_t limit) {
  // A FIFO named as Config.dor or a drop file would hold the door in open()
  // for ever, waiting for a writer: anything but a regular file is refused
  // at once and counts as a missing file.
  int fd = openRegularFile(path);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  while (bytes.size() < limit) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      ::close(fd);
      throw RuntimeError(error, std::string(name));
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (bytes.size() > limit) bytes.resize(limit);
  return bytes;
}

}  // namespace realm
