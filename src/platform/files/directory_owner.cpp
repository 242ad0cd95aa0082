#include "platform/files/directory_owner.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace realm {

void takeDirectoryOwner(int fd, const std::filesystem::path& directory) {
  const std::filesystem::path where = directory.empty() ? std::filesystem::path(".") : directory;
  struct stat home {};
  struct stat made {};
  if (::stat(where.c_str(), &home) != 0 || ::fstat(fd, &made) != 0) return;
  // Only root may give a file away; -1 leaves the owner as it is.
  const uid_t owner = ::geteuid() == 0 ? home.st_uid : static_cast<uid_t>(-1);
  if ((owner == static_cast<uid_t>(-1) || owner == made.st_uid) && home.st_gid == made.st_gid) return;
  // Refused (a group this account is not in, a file system without
  // owners), the new file stays this account's, as it would be anyway.
  [[maybe_unused]] const int given = ::fchown(fd, owner, home.st_gid);
}

void makeDirectories(const std::filesystem::path& path, std::error_code& error) {
  error.clear();
  // The missing directories, the deepest first; each is made in turn from
  // the first one that is there.
  std::vector<std::filesystem::path> missing;
  std::filesystem::path deepest = path.lexically_normal();
  if (deepest.filename().empty() && deepest != deepest.root_path()) deepest = deepest.parent_path();  // "a/b/"
  for (std::filesystem::path at = deepest; !at.empty(); at = at.parent_path()) {
    struct stat info {};
    if (::stat(at.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) error = std::make_error_code(std::errc::not_a_directory);
      break;
    }
    if (errno != ENOENT) {
      error = std::error_code(errno, std::generic_category());
      break;
    }
    missing.push_back(at);
    if (at == at.parent_path()) break;
  }
  if (error) return;
  for (auto made = missing.rbegin(); made != missing.rend(); ++made) {
    if (::mkdir(made->c_str(), 0777) != 0) {
      const int failure = errno;
      // Made meanwhile by another: not ours to give away.
      if (failure == EEXIST && std::filesystem::is_directory(*made, error)) continue;
      if (!error) error = std::error_code(failure == EEXIST ? ENOTDIR : failure, std::generic_category());
      return;
    }
    const int fd = ::open(made->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      error = std::error_code(errno, std::generic_category());
      return;
    }
    takeDirectoryOwner(fd, made->parent_path());
    ::close(fd);
  }
}

}  // namespace realm
