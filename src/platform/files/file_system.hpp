#pragma once
#include <sys/types.h>

// The system calls through which a commit changes the game directory, behind
// one interface so that a test can stand between the program and the disk
// (record every change and flush to rebuild what a power cut would leave).
// The system's own is a thin pass-through; each call keeps its system call's
// contract: the result, and errno on failure.

namespace realm {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // open(2): the descriptor, or -1.
  virtual int open(const char* path, int flags, mode_t mode) = 0;
  // pwrite(2): the bytes written, or -1.
  virtual ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) = 0;
  // ftruncate(2), fsync(2), fdatasync(2) (a directory's descriptor with
  // fsync flushes its entries), rename(2), unlink(2): 0, or -1.
  virtual int ftruncate(int fd, off_t size) = 0;
  virtual int fsync(int fd) = 0;
  virtual int fdatasync(int fd) = 0;
  virtual int rename(const char* from, const char* to) = 0;
  virtual int unlink(const char* path) = 0;
  // fallocate(2): 0, or -1.
  virtual int fallocate(int fd, int mode, off_t offset, off_t length) = 0;
};

// The file system every commit goes through: the system's own, unless a
// test put another in its place.
FileSystem& fileSystem();

// The system calls themselves.
FileSystem& systemFileSystem();

// While one lives, fileSystem() is `replacement` (tests only).
class SubstituteFileSystem {
 public:
  explicit SubstituteFileSystem(FileSystem& replacement);
  ~SubstituteFileSystem();
  SubstituteFileSystem(const SubstituteFileSystem&) = delete;
  SubstituteFileSystem& operator=(const SubstituteFileSystem&) = delete;

 private:
  FileSystem* previous_;
};

}  // namespace realm
