/*
 * Forwards file calls to an inner file system while injecting two kinds of failure: one chosen
 * change that fails, and a disk that runs out of space. Each change is counted first, so one later
 * refused for lack of space has still used up a step. Space is then charged only for bytes beyond
 * the file's end that no earlier reservation covers.
 */
#include "support/faulty_file_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace realm::testing {

namespace {

struct FileAt {
  ino_t inode = 0;
  long long size = 0;
};

// When fstat fails the size is 0, so newBytes counts no byte as already inside the file.
FileAt fileAt(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {};
  return {info.st_ino, static_cast<long long>(info.st_size)};
}

}  // namespace

void FaultyFileSystem::failChange(long step, int error) {
  failingStep_ = step;
  failingError_ = error;
  changesMade_ = 0;
}

bool FaultyFileSystem::failsHere() {
  ++changesMade_;
  if (failingStep_ < 0) return false;
  // Counts down to the failing change: with step 2, two changes pass, the third fails and leaves
  // -1, which turns the failure off.
  if (failingStep_-- > 0) return false;
  errno = failingError_;
  return true;
}

long long FaultyFileSystem::newBytes(int fd, long long from, long long to) const {
  const FileAt file = fileAt(fd);
  from = std::max(from, file.size);
  long long count = std::max(0LL, to - from);
  const auto known = setAside_.find(file.inode);
  if (known == setAside_.end()) return count;
  // In a file of 100 bytes with [100, 120) set aside, writing [90, 130) starts from 100, counts 30
  // and takes off 20, leaving 10 to pay for.
  for (const auto& [start, end] : known->second) count -= std::max(0LL, std::min(end, to) - std::max(start, from));
  return count;
}

void FaultyFileSystem::setAside(int fd, long long from, long long to) {
  std::map<long long, long long>& ranges = setAside_[fileAt(fd).inode];
  // Merged with every range it meets, so that no byte is counted twice.
  for (auto range = ranges.begin(); range != ranges.end();) {
    if (range->second < from || range->first > to) {
      ++range;
      continue;
    }
    from = std::min(from, range->first);
    to = std::max(to, range->second);
    range = ranges.erase(range);
  }
  ranges[from] = to;
}

int FaultyFileSystem::open(const char* path, int flags, mode_t mode) {
  // Only an exclusive creation counts as a change; other opens pass through uncounted.
  const bool creates = (flags & O_CREAT) != 0 && (flags & O_EXCL) != 0;
  if (creates && failsHere()) return -1;
  return inner_.open(path, flags, mode);
}

ssize_t FaultyFileSystem::pwrite(int fd, const void* data, size_t size, off_t offset) {
  if (failsHere()) return -1;
  if (spaceLeft_ < 0) return inner_.pwrite(fd, data, size, offset);
  // The longest start of the bytes the disk still holds.
  size_t fits = size;
  if (newBytes(fd, offset, offset + static_cast<long long>(size)) > spaceLeft_) {
    size_t low = 0, high = size;
    // A binary search works because newBytes never falls as the end moves up. The middle rounds up
    // so that `low = middle` always advances: with low 4 and high 5 it tries 5, where rounding
    // down would try 4 forever.
    while (low < high) {
      const size_t middle = low + (high - low + 1) / 2;
      if (newBytes(fd, offset, offset + static_cast<long long>(middle)) <= spaceLeft_)
        low = middle;
      else
        high = middle - 1;
    }
    fits = low;
  }
  if (fits == 0 && size > 0) {
    errno = ENOSPC;
    return -1;
  }
  // Measured before the write, because afterwards the file has grown and the same bytes would
  // count as old.
  const long long taken = newBytes(fd, offset, offset + static_cast<long long>(fits));
  const ssize_t written = inner_.pwrite(fd, data, fits, offset);
  if (written > 0) spaceLeft_ -= taken;
  return written;
}

int FaultyFileSystem::ftruncate(int fd, off_t size) { return failsHere() ? -1 : inner_.ftruncate(fd, size); }
int FaultyFileSystem::fsync(int fd) { return failsHere() ? -1 : inner_.fsync(fd); }
int FaultyFileSystem::fdatasync(int fd) { return failsHere() ? -1 : inner_.fdatasync(fd); }
int FaultyFileSystem::rename(const char* from, const char* to) {
  return failsHere() ? -1 : inner_.rename(from, to);
}
int FaultyFileSystem::unlink(const char* path) { return failsHere() ? -1 : inner_.unlink(path); }

int FaultyFileSystem::fallocate(int fd, int mode, off_t offset, off_t length) {
  if (failsHere()) return -1;
  if (spaceLeft_ >= 0) {
    const long long taken = newBytes(fd, offset, offset + length);
    const bool enough = taken <= spaceLeft_;
    // Too little: what there was is taken all the same.
    spaceLeft_ = enough ? spaceLeft_ - taken : 0;
    if (!enough) {
      errno = ENOSPC;
      return -1;
    }
    setAside(fd, offset, offset + length);
  }
  return inner_.fallocate(fd, mode, offset, length);
}

}  // namespace realm::testing
