#include "platform/files/file_writes.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files/checksum.hpp"
#include "platform/files/file_system.hpp"
#include "platform/files/game_file_size.hpp"
#include "platform/files/regular_file.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm {

namespace {

[[noreturn]] void fail(int error, const std::string& where) { throw RuntimeError(error, where); }

}  // namespace

bool writeAllBytesAt(int fd, long long offset, std::span<const std::uint8_t> bytes, int* error) {
  const std::uint8_t* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0) {
    const ssize_t written = fileSystem().pwrite(fd, data, size, static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      *error = errno;
      return false;
    }
    data += written;
    offset += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

NewFile::NewFile(std::filesystem::path path, std::string reportName, const std::filesystem::path& modeOf,
                 mode_t createMode)
    : path_(std::move(path)), reportName_(std::move(reportName)) {
  if (fileSystem().unlink(path_.c_str()) != 0 && errno != ENOENT) fail(errno, reportName_);
  fd_ = openRegularFile(path_, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, createMode);
  if (fd_ < 0) fail(errno, reportName_);
  // Made now, it has the directory's owner and group (openRegularFile).
  struct stat old {};
  if (modeOf.empty() || ::lstat(modeOf.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
  // A file replaced by a program run as root (the sysop's tools under sudo)
  // would become root's, and the door's own account could no longer open
  // it for writing. The new file gets the old one's owner and group where this account may
  // give them (root may; any other account keeps its own: no error). The
  // owner goes first, since a change of owner clears the set-id bits.
  struct stat made {};
  if (::fstat(fd_, &made) != 0) {
    const int error = errno;
    discard();
    fail(error, reportName_);
  }
  if (old.st_uid != made.st_uid || old.st_gid != made.st_gid) {
    // When they are not ours to give, the file stays this account's.
    [[maybe_unused]] const int given = ::fchown(fd_, old.st_uid, old.st_gid);
  }
  if (::fchmod(fd_, old.st_mode & 07777) != 0) {
    const int error = errno;
    discard();
    fail(error, reportName_);
  }
}

NewFile::~NewFile() {
  if (!finished_) discard();
}

void NewFile::append(std::span<const std::uint8_t> bytes) {
  if (size_ + static_cast<long long>(bytes.size()) > kLargestGameFile) fail(EFBIG, reportName_);
  int error = 0;
  if (!writeAllBytesAt(fd_, size_, bytes, &error)) fail(error, reportName_);
  size_ += static_cast<long long>(bytes.size());
  checksum_ = crc32(bytes, checksum_);
}

void NewFile::finish() {
  if (fileSystem().fsync(fd_) != 0) fail(errno, reportName_);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) fail(errno, reportName_);
  finished_ = true;
}

void NewFile::discard() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  fileSystem().unlink(path_.c_str());
  finished_ = true;
}

void syncDirectory(const std::filesystem::path& directory, const std::string& reportName) {
  const std::filesystem::path where = directory.empty() ? std::filesystem::path(".") : directory;
  const int fd = ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) fail(errno, reportName);
  // A file system that cannot flush a directory (EINVAL) has nothing to flush.
  const int error = fileSystem().fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  ::close(fd);
  if (error != 0) fail(error, reportName);
}

void renameEntry(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& reportName) {
  if (fileSystem().rename(from.c_str(), to.c_str()) != 0) fail(errno, reportName);
}

void removeEntryIfPresent(const std::filesystem::path& path, const std::string& reportName) {
  if (fileSystem().unlink(path.c_str()) != 0 && errno != ENOENT) fail(errno, reportName);
}

int createFile(const std::filesystem::path& path, const std::string& reportName) {
  const int fd = openRegularFile(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
  if (fd < 0) fail(errno, reportName);
  return fd;
}

void syncFileData(int fd, const std::string& reportName) {
  if (fileSystem().fdatasync(fd) != 0) fail(errno, reportName);
}

void setFileSize(int fd, long long size, const std::string& reportName) {
  if (fileSystem().ftruncate(fd, static_cast<off_t>(size)) != 0) fail(errno, reportName);
}

void reserveSpace(int fd, long long offset, long long length, const std::string& reportName) {
  if (length <= 0) return;
  // A file system that cannot set space aside (EOPNOTSUPP) finds it at the
  // write; every other has it ready now.
  if (fileSystem().fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset), static_cast<off_t>(length)) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
    fail(errno, reportName);
}

EntryStatus entryStatus(const std::filesystem::path& path, const std::string& reportName) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return {};
    fail(errno, reportName);
  }
  return {true, S_ISREG(info.st_mode), static_cast<long long>(info.st_size)};
}

std::optional<std::string> readSmallFileWhole(const std::filesystem::path& path, std::size_t limit,
                                           const std::string& reportName) {
  const int fd = openRegularFile(path, O_RDONLY | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT || errno == ELOOP) return std::nullopt;
    fail(errno, reportName);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    fail(error, reportName);
  }
  // One byte more than the file holds shows a file still growing.
  std::string text(std::min(static_cast<std::size_t>(info.st_size), limit) + 1, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      fail(error, reportName);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got > limit) fail(kShortRead, reportName);
  text.resize(got);
  return text;
}

}  // namespace realm
