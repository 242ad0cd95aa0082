/*
 * Passes each call to the system and, once it has succeeded, appends what it did to one ordered
 * list, so the list holds no change that failed. Files are known by inode, which lets a call that
 * has only a descriptor find the file's number, and lets a file keep its number through a rename.
 * The recorder has to be built before the operation under test, since its constructor numbers the
 * files already there.
 */
#include "support/recording_file_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace realm::testing {

RecordingFileSystem::RecordingFileSystem(const std::filesystem::path& directory) : directory_(directory) {
  struct stat info {};
  if (::stat(directory.c_str(), &info) == 0) directoryInode_ = info.st_ino;
  // Directory iteration has no fixed order; going through a map sorted by name gives the same
  // names the same numbers on every run.
  std::map<std::string, ino_t> found;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    if (::lstat(entry.path().c_str(), &info) == 0) found[entry.path().filename().string()] = info.st_ino;
  for (const auto& [name, inode] : found) {
    starting_[name] = next_;
    files_[inode] = next_++;
  }
}

std::string RecordingFileSystem::entryName(const char* path) const {
  const std::filesystem::path whole(path);
  // The parent is compared as a path, not looked up on disk: the same directory spelled
  // differently, relative instead of absolute say, counts as elsewhere and its entries go
  // unrecorded.
  return whole.parent_path() == directory_ ? whole.filename().string() : std::string();
}

int RecordingFileSystem::fileOf(int fd) const {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  const auto known = files_.find(info.st_ino);
  return known == files_.end() ? 0 : known->second;
}

int RecordingFileSystem::open(const char* path, int flags, mode_t mode) {
  const std::string name = entryName(path);
  struct stat info {};
  // Has to look before the open, because O_CREAT would make the file exist either way afterwards.
  const bool existed = ::lstat(path, &info) == 0;
  const int fd = ::open(path, flags, mode);
  if (fd < 0 || name.empty() || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return fd;
  if (!existed) {
    // A new file, though the system may give it the number of one removed.
    files_[info.st_ino] = next_;
    operations_.push_back({FileOperation::create, next_++, name, {}, 0, {}});
  } else if ((flags & O_TRUNC) != 0 && fileOf(fd) != 0) {
    operations_.push_back({FileOperation::truncate, fileOf(fd), {}, {}, 0, {}});
  }
  return fd;
}

ssize_t RecordingFileSystem::pwrite(int fd, const void* data, size_t size, off_t offset) {
  const ssize_t written = ::pwrite(fd, data, size, offset);
  // Records the bytes the system took, not those offered: a short write of 3 out of 10 is kept as
  // 3.
  if (written > 0 && fileOf(fd) != 0)
    operations_.push_back({FileOperation::write, fileOf(fd), {}, {}, static_cast<long long>(offset),
                           std::string(static_cast<const char*>(data), static_cast<std::size_t>(written))});
  return written;
}

int RecordingFileSystem::ftruncate(int fd, off_t size) {
  const int result = ::ftruncate(fd, size);
  if (result == 0 && fileOf(fd) != 0)
    operations_.push_back({FileOperation::truncate, fileOf(fd), {}, {}, static_cast<long long>(size), {}});
  return result;
}

// Called only after a flush that succeeded, as a failed one promises nothing about the disk. Any
// directory other than the recorded one falls through to fileOf, which answers 0 for it, and is
// dropped.
void RecordingFileSystem::flushed(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return;
  if (S_ISDIR(info.st_mode) && info.st_ino == directoryInode_)
    operations_.push_back({FileOperation::flushDirectory, 0, {}, {}, 0, {}});
  else if (fileOf(fd) != 0)
    operations_.push_back({FileOperation::flush, fileOf(fd), {}, {}, 0, {}});
}

int RecordingFileSystem::fsync(int fd) {
  const int result = ::fsync(fd);
  if (result == 0) flushed(fd);
  return result;
}

int RecordingFileSystem::fdatasync(int fd) {
  const int result = ::fdatasync(fd);
  if (result == 0) flushed(fd);
  return result;
}

int RecordingFileSystem::rename(const char* from, const char* to) {
  const int result = ::rename(from, to);
  // A file moved out of the directory is recorded with an empty target name; one moved in from
  // elsewhere is not recorded.
  if (result == 0 && !entryName(from).empty())
    operations_.push_back({FileOperation::rename, 0, entryName(from), entryName(to), 0, {}});
  return result;
}

int RecordingFileSystem::unlink(const char* path) {
  const int result = ::unlink(path);
  // The inode stays in files_, so writes through a descriptor still open on the removed file keep
  // their number until a new file reuses the inode.
  if (result == 0 && !entryName(path).empty())
    operations_.push_back({FileOperation::unlink, 0, entryName(path), {}, 0, {}});
  return result;
}

int RecordingFileSystem::fallocate(int fd, int mode, off_t offset, off_t length) {
  return ::fallocate(fd, mode, offset, length);
}

int UnflushedFileSystem::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t UnflushedFileSystem::pwrite(int fd, const void* data, size_t size, off_t offset) {
  return ::pwrite(fd, data, size, offset);
}
int UnflushedFileSystem::ftruncate(int fd, off_t size) { return ::ftruncate(fd, size); }
int UnflushedFileSystem::rename(const char* from, const char* to) { return ::rename(from, to); }
int UnflushedFileSystem::unlink(const char* path) { return ::unlink(path); }
int UnflushedFileSystem::fallocate(int fd, int mode, off_t offset, off_t length) {
  return ::fallocate(fd, mode, offset, length);
}

}  // namespace realm::testing
