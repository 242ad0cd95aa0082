/*
 * Passes each call straight to the system, and keeps one process-wide pointer that decides which
 * file system fileSystem() hands out.
 */
#include "platform/files/file_system.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace realm {

namespace {

class SystemFileSystem : public FileSystem {
 public:
  int open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
  ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) override {
    return ::pwrite(fd, data, size, offset);
  }
  int ftruncate(int fd, off_t size) override { return ::ftruncate(fd, size); }
  int fsync(int fd) override { return ::fsync(fd); }
  int fdatasync(int fd) override { return ::fdatasync(fd); }
  int rename(const char* from, const char* to) override { return ::rename(from, to); }
  int unlink(const char* path) override { return ::unlink(path); }
  int fallocate(int fd, int mode, off_t offset, off_t length) override {
    return ::fallocate(fd, mode, offset, length);
  }
};

// Null stands for the system's own, so nothing needs setting up before the first use.
FileSystem* current = nullptr;

}  // namespace

FileSystem& systemFileSystem() {
  static SystemFileSystem system;
  return system;
}

FileSystem& fileSystem() { return current ? *current : systemFileSystem(); }

// Keeps what was in place before, so substitutes may nest; they must end in reverse order, and
// `replacement` must outlive this object.
SubstituteFileSystem::SubstituteFileSystem(FileSystem& replacement) : previous_(current) { current = &replacement; }

SubstituteFileSystem::~SubstituteFileSystem() { current = previous_; }

}  // namespace realm
