/*
 * Keeps the descriptor numbers found open in one process-wide set, which the caller-line check
 * consults before it asks the system what the number refers to now.
 */
#include "platform/line/inherited_descriptors.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>

namespace realm {

namespace {

std::set<int>& inherited() {
  static std::set<int> descriptors;
  return descriptors;
}

// Where /proc is missing, the descriptors below this are tried one by one.
constexpr int kProbedDescriptors = 1024;

}  // namespace

void noteInheritedDescriptors() {
  std::set<int>& found = inherited();
  found.clear();
  if (DIR* listing = opendir("/proc/self/fd")) {
    const int own = dirfd(listing);
    while (const dirent* entry = readdir(listing)) {
      char* end = nullptr;
      const long fd = std::strtol(entry->d_name, &end, 10);
      // The listing's own descriptor appears in the directory too but is closed below, so it is
      // left out; "." and ".." give strtol no digits and drop out.
      if (end != entry->d_name && *end == '\0' && fd != own) found.insert(static_cast<int>(fd));
    }
    closedir(listing);
    return;
  }
  for (int fd = 0; fd < kProbedDescriptors; ++fd)
    if (fcntl(fd, F_GETFD) >= 0) found.insert(fd);
}

bool isInheritedDescriptor(int descriptor) { return inherited().count(descriptor) != 0; }

bool isInheritedCallerLine(int descriptor) {
  // The comparison refuses 0 to 2 even when inherited, and negative numbers such as -1 with them.
  if (descriptor <= STDERR_FILENO || !isInheritedDescriptor(descriptor)) return false;
  struct stat info {};
  if (fstat(descriptor, &info) != 0) return false;
  // An inherited pipe, plain file or /dev/null meets neither test and is refused.
  return S_ISSOCK(info.st_mode) || isatty(descriptor) == 1;
}

bool standardInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

}  // namespace realm
