#pragma once
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/files/file_system.hpp"

// File systems a test puts in the program's place (SubstituteFileSystem):
// one that records every change and flush made to one directory, and one
// that flushes nothing, for the runs whose flushes a test does not examine.

namespace realm::testing {

// One change or flush, with files numbered by the recorder: the files the
// directory held at the start from 1 up in name order, each file made later
// the next number.
struct FileOperation {
  enum Kind { create, write, truncate, flush, flushDirectory, rename, unlink };
  Kind kind = write;
  int file = 0;             // create, write, truncate, flush
  std::string name;         // create, unlink, rename: the name (from)
  std::string to;           // rename
  long long offset = 0;     // write: where; truncate: the new size
  std::string bytes;        // write
};

class RecordingFileSystem : public FileSystem {
 public:
  explicit RecordingFileSystem(const std::filesystem::path& directory);

  // The files at the start, by name.
  const std::map<std::string, int>& startingFiles() const { return starting_; }
  // Every change and flush made since, in order.
  const std::vector<FileOperation>& operations() const { return operations_; }

  int open(const char* path, int flags, mode_t mode) override;
  ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) override;
  int ftruncate(int fd, off_t size) override;
  int fsync(int fd) override;
  int fdatasync(int fd) override;
  int rename(const char* from, const char* to) override;
  int unlink(const char* path) override;
  // Space set aside changes no byte a power cut could leave: not recorded.
  int fallocate(int fd, int mode, off_t offset, off_t length) override;

 private:
  // The directory's entry named by `path`, or "" for a path elsewhere.
  std::string entryName(const char* path) const;
  // The number of the file open as `fd`, or 0 for none of the directory's.
  int fileOf(int fd) const;
  void flushed(int fd);

  std::filesystem::path directory_;
  ino_t directoryInode_ = 0;
  std::map<std::string, int> starting_;
  std::map<ino_t, int> files_;
  int next_ = 1;
  std::vector<FileOperation> operations_;
};

// The system's calls, but fsync and fdatasync do nothing.
class UnflushedFileSystem : public FileSystem {
 public:
  int open(const char* path, int flags, mode_t mode) override;
  ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) override;
  int ftruncate(int fd, off_t size) override;
  int fsync(int) override { return 0; }
  int fdatasync(int) override { return 0; }
  int rename(const char* from, const char* to) override;
  int unlink(const char* path) override;
  int fallocate(int fd, int mode, off_t offset, off_t length) override;
};

}  // namespace realm::testing
