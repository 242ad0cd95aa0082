#include "platform/files/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "support/fixture.hpp"
#include "support/child_process.hpp"

namespace realm {
namespace {

// A regular file comes back ready to read, in blocking mode and closed on
// exec; anything else in its place is refused at once. Each open runs in a
// child, so an open that would wait for a FIFO's writer fails the row
// instead of hanging the test; the child's exit code is 0 for a good
// descriptor, else the errno.
TEST(OpenRegularFile, OnlyARegularFileOpensAndNothingWaits) {
  testing::TempDir dir;
  const std::filesystem::path file = dir.path() / "file";
  const std::filesystem::path fifo = dir.path() / "fifo";
  std::ofstream(file) << "x";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  std::filesystem::create_directory(dir.path() / "directory");
  std::filesystem::create_symlink(fifo, dir.path() / "link-to-fifo");
  std::filesystem::create_symlink(file, dir.path() / "link-to-file");

  struct Row {
    const char* name;
    int flags;
    int result;  // 0: opened and read "x"; else the errno
  };
  const Row kRows[] = {
      {"file", O_RDONLY, 0},
      {"link-to-file", O_RDONLY, 0},              // symlinks are followed unless told
      {"missing", O_RDONLY, ENOENT},
      {"fifo", O_RDONLY, ENOENT},                 // would wait for a writer
      {"fifo", O_RDWR, ENOENT},                   // would open, and then fail to seek
      {"link-to-fifo", O_RDONLY, ENOENT},
      {"directory", O_RDONLY, ENOENT},
      {"directory", O_RDWR, EISDIR},              // open() itself refuses it
      {"link-to-file", O_RDONLY | O_NOFOLLOW, ELOOP},
      {"/dev/null", O_RDONLY, ENOENT},            // a device
      {"made", O_RDWR | O_CREAT, 0},              // created, then written and read below
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(std::string(row.name) + " flags " + std::to_string(row.flags));
    const std::filesystem::path path = row.name[0] == '/' ? std::filesystem::path(row.name) : dir.path() / row.name;
    testing::ChildEnd end = testing::runInChild(
        [&] {
          const int fd = openRegularFile(path, row.flags);
          if (fd < 0) return errno == 0 ? 255 : errno;
          if ((row.flags & O_CREAT) != 0 && ::write(fd, "x", 1) != 1) return 201;
          char c = 0;
          if (::pread(fd, &c, 1, 0) != 1 || c != 'x') return 202;
          if ((fcntl(fd, F_GETFL) & O_NONBLOCK) != 0) return 203;
          if ((fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0) return 204;
          return 0;
        },
        5000);
    EXPECT_TRUE(end.exitedWith(row.result)) << testing::describe(end);
  }
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));  // nothing was made in its place
}

}  // namespace
}  // namespace realm
