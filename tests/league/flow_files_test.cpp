// The BSO flow files binkd reads.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "league/flow_files.hpp"
#include "support/fakes.hpp"
#include "support/fixture.hpp"

namespace realm::league {
namespace {

// An own-zone node's file is its net and node as four hex digits each: net 1, node 100 give 0001
// and 0064. Net 5020 is 139c and node 1042 is 0412; zone 2 differs from the 21 passed in, so its
// three hex digits end the directory's name.
TEST(FlowFiles, EachAddressHasItsFlowFileWhereBinkdLooks) {
  struct Case {
    const char* address;
    const char* path;
  } const cases[] = {
      {"21:1/100", "/spool/outbound/00010064.flo"},              // the own zone
      {"2:5020/1042", "/spool/outbound.002/139c0412.flo"},        // another zone, in hex
      {"21:1/100.7", "/spool/outbound/00010064.pnt/00000007.flo"},  // a point
  };
  for (const Case& c : cases)
    EXPECT_EQ(flowFilePath("/spool/outbound", 21, *parseFtnAddress(c.address)).string(), c.path) << c.address;
}

std::string textOf(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An outbound of a run, with the test's clock and log.
struct RunOutbound {
  explicit RunOutbound(const std::filesystem::path& root, BusyRules rules = {})
      : log(root / "league.log"), outbound(root / "outbound", 21, rules, clock, log) {
    std::filesystem::create_directories(root / "outbound");
  }
  testing::FakeClock clock;
  LeagueLog log;
  Outbound outbound;
};

TEST(FlowFiles, AFileIsAttachedOnceForDeletionAfterSending) {
  testing::TempDir dir;
  RunOutbound run(dir.path());
  const FtnAddress hub = *parseFtnAddress("21:1/1");
  const std::filesystem::path packet = dir.path() / "p.rlp";
  ASSERT_TRUE(run.outbound.attach(hub, {packet}));
  ASSERT_TRUE(run.outbound.attach(hub, {packet, packet}));
  std::ifstream flow(dir.path() / "outbound/00010001.flo");
  std::string all((std::istreambuf_iterator<char>(flow)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all, "^" + packet.string() + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "outbound/00010001.bsy"));
}

// Lines another program wrote stay as they were, the last one too when it
// lacks its line end.
TEST(FlowFiles, ALineAnotherProgramLeftUnendedStaysItsOwnLine) {
  testing::TempDir dir;
  RunOutbound run(dir.path());
  const FtnAddress hub = *parseFtnAddress("21:1/1");
  {
    std::ofstream other(dir.path() / "outbound/00010001.flo");
    other << "^/var/spool/mail/a.pkt\n#/var/spool/mail/b.tic";
  }
  const std::filesystem::path packet = dir.path() / "p.rlp";
  ASSERT_TRUE(run.outbound.attach(hub, {packet}));
  std::ifstream flow(dir.path() / "outbound/00010001.flo");
  std::string all((std::istreambuf_iterator<char>(flow)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all, "^/var/spool/mail/a.pkt\n#/var/spool/mail/b.tic\n^" + packet.string() + "\n");
}

// A busy file is stale when a run of ours that is gone left it, or when
// it is older than the stale age; a stale one goes with a log line, a live
// one is waited on once a run and holds its node's files.
TEST(FlowFiles, OnlyAStaleBusyFileIsRemovedAndALiveOneIsWaitedOnOnce) {
  constexpr long long kNow = 2'000'000'000;
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  struct Case {
    const char* what;
    std::string text;
    long long age;
    bool stale;
  } const cases[] = {
      {"ours, its process gone", busyFileText(0x7FFFFFF0, host), 10, true},  // above any pid_max
      {"ours, its process running", busyFileText(::getpid(), host), 10, false},
      {"ours from another host", busyFileText(0x7FFFFFF0, "elsewhere"), 10, false},
      {"the mailer's, young", " 4242\n", 10, false},
      {"the mailer's, older than the stale age", " 4242\n", 3601, true},
      {"empty, at the stale age", "", 3600, false},
      {"ours, its process gone, with more after", busyFileText(0x7FFFFFF0, host) + "x\n", 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    RunOutbound run(dir.path(), BusyRules{.staleSeconds = 3600, .waitSeconds = 2, .nowSeconds = kNow});
    const FtnAddress hub = *parseFtnAddress("21:1/1");
    const std::filesystem::path busy = dir.path() / "outbound/00010001.bsy";
    {
      std::ofstream out(busy);
      out << c.text;
    }
    const timespec times[2] = {{.tv_sec = kNow - c.age, .tv_nsec = 0}, {.tv_sec = kNow - c.age, .tv_nsec = 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, busy.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    EXPECT_EQ(run.outbound.attach(hub, {dir.path() / "p.rlp"}), c.stale);
    EXPECT_EQ(std::filesystem::exists(busy), !c.stale);
    const std::string log = textOf(dir.path() / "league.log");
    EXPECT_EQ(log.find("removed the stale busy file " + busy.string()) != std::string::npos, c.stale) << log;
    EXPECT_EQ(run.clock.delayedMs, c.stale ? 0 : 2000);
    // Once a run: the next files for the node wait without a second wait.
    if (!c.stale) {
      EXPECT_FALSE(run.outbound.attach(hub, {dir.path() / "q.rlp"}));
      EXPECT_EQ(run.clock.delayedMs, 2000);
      ASSERT_EQ(run.outbound.busyNodes().size(), 1u);
    }
  }
}

TEST(FlowFiles, AMissingOutboundIsNeverMade) {
  testing::TempDir dir;
  testing::FakeClock clock;
  const LeagueLog log(dir.path() / "league.log");
  Outbound outbound(dir.path() / "outbund", 21, {}, clock, log);
  EXPECT_THROW(outbound.attach(*parseFtnAddress("21:1/1"), {dir.path() / "p.rlp"}), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "outbund"));
}

// Node 70000 is past the 65535 that 16 bits hold, "21:1/1." lacks its point number, and the
// trailing blank shows that the whole text must match.
TEST(FtnAddress, OnlyWholeAddressesAreTaken) {
  for (const char* bad : {"", "21", "21:1", "0:1/1", "21:1/1.", "21:1/x", "21:1/70000", "21:1/1 "})
    EXPECT_FALSE(parseFtnAddress(bad)) << bad;
  // A domain after the @ is accepted but does not come back in the text.
  EXPECT_EQ(parseFtnAddress("21:1/1@fsxnet")->text(), "21:1/1");
}

}  // namespace
}  // namespace realm::league
