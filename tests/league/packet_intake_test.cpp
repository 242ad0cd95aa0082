// Moving a refused file into the quarantine when it lies on another file
// system: the copy is a new file, never written through what was planted
// under its name.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "league/packet_intake.hpp"
#include "platform/files/file_system.hpp"
#include "support/fixture.hpp"

namespace realm::league {
namespace {

// The system's calls, but a rename fails as it does across file systems.
class OtherDeviceFileSystem : public FileSystem {
 public:
  // The calls passed on act on the real disk, so the tests can check the outcome with
  // std::filesystem; rename alone is answered here.
  int open(const char* path, int flags, mode_t mode) override { return system_.open(path, flags, mode); }
  ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) override {
    return system_.pwrite(fd, data, size, offset);
  }
  int ftruncate(int fd, off_t size) override { return system_.ftruncate(fd, size); }
  int fsync(int fd) override { return system_.fsync(fd); }
  int fdatasync(int fd) override { return system_.fdatasync(fd); }
  // Returning -1 with EXDEV is how rename(2) reports two file systems. This call changes nothing
  // on disk, so a file that turns up at the destination got there by a copy.
  int rename(const char*, const char*) override {
    errno = EXDEV;
    return -1;
  }
  int unlink(const char* path) override { return system_.unlink(path); }
  int fallocate(int fd, int mode, off_t offset, off_t length) override {
    return system_.fallocate(fd, mode, offset, length);
  }

 private:
  FileSystem& system_ = systemFileSystem();
};

// Opening follows a symbolic link, so for a link this returns its target's text; that is why the
// first test also asks is_symlink. A file that cannot be opened gives an empty string.
std::string textOf(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

TEST(PacketIntake, AMoveAcrossFileSystemsNeverWritesThroughALinkPlantedAtItsName) {
  testing::TempDir dir;
  OtherDeviceFileSystem otherDevice;
  const SubstituteFileSystem substitute(otherDevice);
  const std::filesystem::path from = dir.path() / "inbound" / "ATLAS_ONE_00000001.rlp";
  const std::filesystem::path to = dir.path() / "quarantine" / "ATLAS_ONE_00000001.rlp";
  const std::filesystem::path target = dir.path() / "LEAGUE.DAT";
  std::filesystem::create_directories(from.parent_path());
  std::filesystem::create_directories(to.parent_path());
  write(from, "refused bytes");
  write(target, "the game's own");
  // The destination's name now leads to LEAGUE.DAT: a copy that simply opened that name for
  // writing would overwrite the game's file.
  std::filesystem::create_symlink(target, to);

  moveFile(from, to);
  EXPECT_EQ(textOf(target), "the game's own");
  EXPECT_FALSE(std::filesystem::is_symlink(to));
  EXPECT_EQ(textOf(to), "refused bytes");
  EXPECT_FALSE(std::filesystem::exists(from));
}

TEST(PacketIntake, AMoveAcrossFileSystemsNeverCopiesALink) {
  testing::TempDir dir;
  OtherDeviceFileSystem otherDevice;
  const SubstituteFileSystem substitute(otherDevice);
  const std::filesystem::path secret = dir.path() / "secret.key";
  write(secret, "not for the quarantine");
  const std::filesystem::path from = dir.path() / "ATLAS_ONE_00000001.rlp";
  // Here the source is the link: a copy that followed it would carry the key file's text into the
  // quarantine.
  std::filesystem::create_symlink(secret, from);
  EXPECT_THROW(moveFile(from, dir.path() / "quarantine" / "ATLAS_ONE_00000001.rlp"), std::runtime_error);
  // exists follows links and the key file is still there, so this would notice a copied link as
  // well as copied text.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "quarantine" / "ATLAS_ONE_00000001.rlp"));
}

}  // namespace
}  // namespace realm::league
