#pragma once
#include "platform/files/file_system.hpp"

namespace realm::testing {

// The machine's file system, counting the flushes (fsync and fdatasync)
// made through it: for the tests and benchmarks that bound them.
class FlushCountingFileSystem : public FileSystem {
 public:
  int open(const char* path, int flags, mode_t mode) override { return system_.open(path, flags, mode); }
  ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) override {
    return system_.pwrite(fd, data, size, offset);
  }
  int ftruncate(int fd, off_t size) override { return system_.ftruncate(fd, size); }
  int fallocate(int fd, int mode, off_t offset, off_t length) override {
    return system_.fallocate(fd, mode, offset, length);
  }
  int fsync(int fd) override {
    ++flushes;
    return system_.fsync(fd);
  }
  int fdatasync(int fd) override {
    ++flushes;
    return system_.fdatasync(fd);
  }
  int rename(const char* from, const char* to) override { return system_.rename(from, to); }
  int unlink(const char* path) override { return system_.unlink(path); }

  long flushes = 0;

 private:
  FileSystem& system_ = systemFileSystem();
};

}  // namespace realm::testing
