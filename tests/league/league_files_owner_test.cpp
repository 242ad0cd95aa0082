// What the league program makes anew, run as root, belongs to the account
// that keeps the directory: the league's log for the door's account, the
// flow files and their directories for the mailer's, which removes them.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "league/flow_files.hpp"
#include "league/league_log.hpp"
#include "support/fakes.hpp"
#include "support/fixture.hpp"

namespace realm::league {
namespace {

constexpr uid_t kAccount = 65534;
constexpr gid_t kGroup = 65534;

bool ownedByTheAccount(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && info.st_uid == kAccount && info.st_gid == kGroup;
}

TEST(LeagueFilesOwner, WhatRootMakesAnewTakesTheOwnerOfItsDirectory) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file away takes root";
  testing::TempDir dir;
  const std::filesystem::path spool = dir.path() / "spool";
  const std::filesystem::path outbound = dir.path() / "outbound";
  for (const std::filesystem::path& kept : {spool, outbound}) {
    std::filesystem::create_directory(kept);
    ASSERT_EQ(::chown(kept.c_str(), kAccount, kGroup), 0);
  }
  LeagueLog(spool / "league.log").line("a packet was sent");
  // Another zone's outbound directory is made beside the own one, in the
  // directory that holds it: that one is the account's too here.
  ASSERT_EQ(::chown(dir.path().c_str(), kAccount, kGroup), 0);
  testing::FakeClock clock;
  const LeagueLog log(spool / "league.log");
  Outbound run(outbound, 21, BusyRules{}, clock, log);
  ASSERT_TRUE(run.attach(*parseFtnAddress("2:5020/1042.7"), {dir.path() / "p.rlp"}));
  for (const std::filesystem::path& made :
       {spool / "league.log", dir.path() / "outbound.002", dir.path() / "outbound.002/139c0412.pnt",
        dir.path() / "outbound.002/139c0412.pnt/00000007.flo"})
    EXPECT_TRUE(ownedByTheAccount(made)) << made;
}

}  // namespace
}  // namespace realm::league
