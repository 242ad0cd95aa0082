#pragma once
#include <sys/types.h>

#include <map>

#include "platform/files/file_system.hpp"

// A file system that passes every call on to another and makes them fail
// as a broken or a full disk would: the program's own calls know nothing
// of it (put it in their place with SubstituteFileSystem).

namespace realm::testing {

class FaultyFileSystem : public FileSystem {
 public:
  // Passes the calls on to `inner`: by default the file system in place
  // when this one is made.
  explicit FaultyFileSystem(FileSystem& inner = fileSystem()) : inner_(inner) {}

  // The change numbered `step` from now (0 is the next one) fails with
  // `error`, once, and is not made; negative turns it off. A change is
  // one pwrite, one flush of a file or a directory, one rename, one
  // unlink, one creation of a file (open with O_CREAT|O_EXCL), a
  // truncation, or space set aside. The count of changesMade() starts
  // again.
  void failChange(long step, int error);
  // Changes asked for since the last failChange() (the one that failed
  // among them), also while no failure is set.
  long changesMade() const { return changesMade_; }

  // The disk holds `bytes` more: bytes written past a file's end (outside
  // space set aside) and space set aside take from them, and a write or a
  // reservation that finds too few fails with ENOSPC (a write after as
  // many of its bytes as fit). Negative: no limit.
  void setSpaceLeft(long long bytes) { spaceLeft_ = bytes; }
  long long spaceLeft() const { return spaceLeft_; }

  int open(const char* path, int flags, mode_t mode) override;
  ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) override;
  int ftruncate(int fd, off_t size) override;
  int fsync(int fd) override;
  int fdatasync(int fd) override;
  int rename(const char* from, const char* to) override;
  int unlink(const char* path) override;
  int fallocate(int fd, int mode, off_t offset, off_t length) override;

 private:
  // Counts one change; true (errno set) when this one is to fail.
  bool failsHere();
  // The bytes of [from, to) of `fd` that would take space from the disk.
  long long newBytes(int fd, long long from, long long to) const;
  // Marks [from, to) of `fd` as space taken.
  void setAside(int fd, long long from, long long to);

  FileSystem& inner_;
  long failingStep_ = -1;
  int failingError_ = 0;
  long changesMade_ = 0;
  long long spaceLeft_ = -1;
  // Space set aside past each file's end, by inode: start to end.
  std::map<ino_t, std::map<long long, long long>> setAside_;
};

}  // namespace realm::testing
