// The BSO flow files binkd reads.

#include <gtest/gtest.h>

#include <fstream>

#include "league/flow_files.hpp"
#include "support/fakes.hpp"
#include "support/fixture.hpp"

namespace realm::league {
namespace {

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

TEST(FtnAddress, OnlyWholeAddressesAreTaken) {
  for (const char* bad : {"", "21", "21:1", "0:1/1", "21:1/1.", "21:1/x", "21:1/70000", "21:1/1 "})
    EXPECT_FALSE(parseFtnAddress(bad)) << bad;
  EXPECT_EQ(parseFtnAddress("21:1/1@fsxnet")->text(), "21:1/1");
}

}  // namespace
}  // namespace realm::league
