/*
 * Keeps one descriptor per file name in a map, which find() fills on first use and open() and
 * size() reach through it. Files marked written are flushed before forget() or flushAll() closes
 * them; the destructor closes without flushing.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/directory_commit.hpp"
#include "platform/files/file_writes.hpp"
#include "platform/files/regular_file.hpp"
#include "platform/files/runtime_error.hpp"

// The files a commit has open.

namespace realm {

OpenFiles::~OpenFiles() {
  for (auto& [name, file] : files_)
    if (file.fd >= 0) ::close(file.fd);
}

int OpenFiles::find(const std::string& name) {
  if (auto known = files_.find(name); known != files_.end()) return known->second.fd;
  const int fd = openOwnFile(directory_ / name, O_RDWR);
  if (fd < 0 && errno != ENOENT && errno != ELOOP && errno != EMLINK) throw RuntimeError(errno, name);
  // Only a successful open is remembered, so a missing name is looked up again next time.
  if (fd >= 0) files_[name].fd = fd;
  return fd;
}

int OpenFiles::open(const std::string& name) {
  const int fd = find(name);
  if (fd < 0) throw RuntimeError(ENOENT, name);
  return fd;
}

long long OpenFiles::size(const std::string& name) {
  struct stat info {};
  if (::fstat(open(name), &info) != 0) throw RuntimeError(errno, name);
  return static_cast<long long>(info.st_size);
}

void OpenFiles::flushAll() {
  // All flushes come before any close: should one throw, the map still holds every descriptor for
  // the destructor.
  for (auto& [name, file] : files_)
    if (file.written) syncFileData(file.fd, name);
  for (auto& [name, file] : files_) ::close(file.fd);
  files_.clear();
}

void OpenFiles::forget(const std::string& name) {
  auto known = files_.find(name);
  if (known == files_.end()) return;
  if (known->second.written) syncFileData(known->second.fd, name);
  ::close(known->second.fd);
  // With the entry gone, the next find() opens whatever file has the name after the rename.
  files_.erase(known);
}

}  // namespace realm
