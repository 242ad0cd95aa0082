// A permission error on a file or directory of another account than the
// one running: the advice says whose it is and how to give it back.

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "platform/files/runtime_error.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

std::string userName(uid_t uid) {
  const passwd* entry = ::getpwuid(uid);
  return entry ? entry->pw_name : std::to_string(uid);
}

std::string groupName(gid_t gid) {
  const group* entry = ::getgrgid(gid);
  return entry ? entry->gr_name : std::to_string(gid);
}

TEST(RuntimeErrorOwner, APermissionErrorOnAnotherAccountsFileNamesItsOwnerAndTheFix) {
  testing::TempDir dir;
  std::ofstream(dir.path() / "Config.dor") << "S\r\n";
  std::ofstream(dir.path() / "NATIONS.RLM") << "x";
  std::filesystem::create_directory(dir.path() / "bulletins");
  // The files are this test's; the door "runs as" another account. An
  // account with no name of its own gets its group named in the chown.
  const uid_t me = ::geteuid();
  const unsigned door = me == 65534 ? 65533 : 65534;
  const std::string doorName = userName(door);
  const std::string target = ::getpwuid(door) ? doorName + ":" : doorName + ":" + std::to_string(::getegid());
  const std::string mine = userName(me) + ":" + groupName(::getegid());
  const std::string fix = " and the door runs as " + doorName + "; run: sudo chown -R " + target + " ";
  struct Row {
    const char* what;
    RuntimeError error;
    unsigned account;
    std::string advice;  // {dir}: the game directory
  };
  const Row kRows[] = {
      {"a file of the game directory", RuntimeError(EACCES, "Config.dor"), door,
       "Config.dor belongs to " + mine + fix + "{dir}"},
      {"a record of one", RuntimeError(EACCES, "NATIONS.RLM record 3"), door,
       "NATIONS.RLM belongs to " + mine + fix + "{dir}"},
      {"not permitted", RuntimeError(EPERM, "NATIONS.RLM"), door, "NATIONS.RLM belongs to " + mine + fix + "{dir}"},
      {"a file not there yet, in a directory of another account", RuntimeError(EACCES, "REALMHLD.LCK"), door,
       "The game directory {dir} belongs to " + mine + fix + "{dir}"},
      {"a path of its own", RuntimeError(EACCES, (dir.path() / "bulletins").string()), door,
       "{dir}/bulletins belongs to " + mine + fix + "{dir}/bulletins"},
      // The cause is not known: no advice.
      {"the account's own file", RuntimeError(EACCES, "Config.dor"), static_cast<unsigned>(me), ""},
      {"another error", RuntimeError(ENOENT, "Config.dor"), door, ""},
      {"a short read", RuntimeError(kShortRead, "NATIONS.RLM record 3"), door, ""},
      {"advice of its own", RuntimeError(EACCES, "Config.dor").withAdvice("Set the type."), door, "Set the type."},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    const RuntimeError told = withOwnerAdvice(row.error, dir.path(), row.account);
    std::string advice = row.advice;
    for (std::size_t at; (at = advice.find("{dir}")) != std::string::npos;) advice.replace(at, 5, dir.path().string());
    EXPECT_EQ(told.advice(), advice);
    // The report itself stays as callers and logs know it.
    EXPECT_EQ(told.report(), row.error.report());
    EXPECT_EQ(told.code(), row.error.code());
  }
}

}  // namespace
}  // namespace realm
