#include "platform/files/directory_owner.hpp"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "platform/files/file_writes.hpp"
#include "platform/files/regular_file.hpp"
#include "platform/files/typed_file.hpp"
#include "platform/files/visit_lock.hpp"
#include "support/child_process.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

// The account a game directory kept for the door belongs to in these
// tests: nobody and nogroup on Debian.
constexpr uid_t kDoorAccount = 65534;
constexpr gid_t kDoorGroup = 65534;

struct Owner {
  uid_t uid;
  gid_t gid;
  bool operator==(const Owner&) const = default;
};

Owner ownerOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return {info.st_uid, info.st_gid};
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A directory of the door's account, as the sysop sets one up for it.
class DoorAccountDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file away takes root";
    game = top.path() / "game";
    std::filesystem::create_directory(game);
    ASSERT_EQ(::chown(game.c_str(), kDoorAccount, kDoorGroup), 0);
  }
  testing::TempDir top;
  std::filesystem::path game;
};

// Every way the programs make a file or a directory anew in the game
// directory, run as root: each new one is the directory's owner's.
TEST_F(DoorAccountDirectory, EveryFileMadeAnewByRootTakesTheDirectorysOwnerAndGroup) {
  struct Creator {
    const char* made;  // the name it makes in the game directory
    std::function<void(const std::filesystem::path&)> make;
  };
  const Creator kCreators[] = {
      {"REALMHLD.LCK", [](const std::filesystem::path& dir) { ASSERT_TRUE(VisitLock::tryAcquire(dir)); }},
      // The journal of the first commit, and a staged NAME.new.
      {"REALMHLD.JNL", [](const std::filesystem::path& dir) { ::close(createFile(dir / "REALMHLD.JNL", "JNL")); }},
      {"MESSAGES.RLM.new",
       [](const std::filesystem::path& dir) {
         NewFile staged(dir / "MESSAGES.RLM.new", "MESSAGES.RLM", dir / "MESSAGES.RLM");
         staged.append(bytesOf("x"));
         staged.finish();
       }},
      // The visit log and other files appended to, made when missing.
      {"REALMHLD.LOG",
       [](const std::filesystem::path& dir) {
         ::close(openOwnFile(dir / "REALMHLD.LOG", O_WRONLY | O_APPEND | O_CREAT));
       }},
      // Config.dor, the bulletins and the league's files, written whole.
      {"Config.dor",
       [](const std::filesystem::path& dir) { replaceFileAtomically(dir / "Config.dor", bytesOf("Sam\r\n")); }},
      {"THISYEAR.RLM",
       [](const std::filesystem::path& dir) { TypedFile::create(dir / "THISYEAR.RLM", 161).close(); }},
      {"bulletins",
       [](const std::filesystem::path& dir) {
         std::error_code error;
         makeDirectories(dir / "bulletins" / "world", error);
         ASSERT_FALSE(error) << error.message();
       }},
      {"bulletins/world", [](const std::filesystem::path&) {}},
  };
  for (const Creator& creator : kCreators) {
    SCOPED_TRACE(creator.made);
    creator.make(game);
    EXPECT_EQ(ownerOf(game / creator.made), (Owner{kDoorAccount, kDoorGroup}));
  }
}

// A file that was there keeps its owner: only what is made now is given
// away, and a replaced file takes the old one's owner, whoever owns the
// directory.
TEST_F(DoorAccountDirectory, FilesThatWereThereKeepTheirOwners) {
  std::ofstream(game / "REALMHLD.LOG") << "a line\n";
  std::ofstream(game / "Config.dor") << "Sam\r\n";
  ASSERT_EQ(ownerOf(game / "REALMHLD.LOG"), (Owner{0, 0}));
  ::close(openOwnFile(game / "REALMHLD.LOG", O_WRONLY | O_APPEND | O_CREAT));
  replaceFileAtomically(game / "Config.dor", bytesOf("Ann\r\n"));
  EXPECT_EQ(ownerOf(game / "REALMHLD.LOG"), (Owner{0, 0}));
  EXPECT_EQ(ownerOf(game / "Config.dor"), (Owner{0, 0}));
}

// Another account may give its new file only a group it is in: the
// directory's group when it is one of them; else the file stays as the
// system made it, without an error.
TEST_F(DoorAccountDirectory, AnotherAccountGivesItsNewFileTheDirectorysGroupOnlyWhenItIsInIt) {
  constexpr gid_t kSharedGroup = 100;
  struct Row {
    const char* what;
    std::vector<gid_t> groups;  // the account's other groups
    gid_t expected;
  };
  const Row kRows[] = {
      {"in the directory's group", {kSharedGroup}, kSharedGroup},
      {"not in it", {}, kDoorGroup},
  };
  ASSERT_EQ(::chmod(top.path().c_str(), 0755), 0);
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    const std::filesystem::path shared = top.path() / (row.groups.empty() ? "theirs" : "shared");
    std::filesystem::create_directory(shared);
    ASSERT_EQ(::chown(shared.c_str(), kDoorAccount, kSharedGroup), 0);
    testing::Child made = testing::Child::fork([&] {
      const bool dropped = ::setgroups(row.groups.size(), row.groups.data()) == 0 && ::setgid(kDoorGroup) == 0 &&
                           ::setuid(kDoorAccount) == 0;
      return dropped && openOwnFile(shared / "REALMHLD.LOG", O_WRONLY | O_CREAT | O_APPEND) >= 0 ? 0 : 1;
    });
    ASSERT_TRUE(made.endWithin(testing::kStepMs).exitedWith(0)) << made.output();
    EXPECT_EQ(ownerOf(shared / "REALMHLD.LOG"), (Owner{kDoorAccount, row.expected}));
  }
}

}  // namespace
}  // namespace realm
