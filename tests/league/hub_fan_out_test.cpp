// The hub's fan-out: a run's packets reach every member as one bundle,
// linked into each member's outbound folder, with a bounded number of
// flushes, and nothing lost nor left behind by a run stopped anywhere; and a run takes each world's first packets in turn, so a month
// of more worlds than the least per run goes through one run.

#include <sodium.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "league/commands.hpp"
#include "league/league_bundle.hpp"
#include "league/packet_intake.hpp"
#include "league/signing.hpp"
#include "platform/files/file_system.hpp"
#include "sample_league.hpp"
#include "support/fakes.hpp"
#include "support/faulty_file_system.hpp"
#include "support/flush_counting_file_system.hpp"
#include "support/fixture.hpp"

namespace realm::league {
namespace {

// The system's calls, counting the flushes.

void write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

struct Hub {
  LeagueBoard board;
  std::vector<SecretKey> secrets;
};

// The hub's board (W1) of a league of `count` worlds, its folders in `dir`.
Hub hubOf(std::size_t count, const std::filesystem::path& dir) {
  Hub hub{.board = testing::sampleBoard(count, [](std::size_t i) { return "Board " + std::to_string(i); }),
          .secrets = {}};
  for (RosterWorld& world : hub.board.roster.worlds) {
    SecretKey secret{};
    crypto_sign_keypair(world.key.data(), secret.data());
    hub.secrets.push_back(secret);
  }
  hub.board.settings.inbound = dir / "inbound";
  hub.board.settings.outbound = dir / "outbound";
  hub.board.settings.spool = dir / "spool";
  std::filesystem::create_directories(hub.board.settings.inbound);
  std::filesystem::create_directories(hub.board.settings.outbound);
  return hub;
}

// World `i`'s packet numbered `sequence`, signed, in the hub's inbound.
std::string dropPacket(const Hub& hub, std::size_t i, long long sequence) {
  const PacketBody body{.league = "ATLAS", .world = testing::worldTag(i), .sequence = sequence,
                        .date = "2026-12-26", .report = {}, .letters = {}};
  const std::string text = bodyText(body);
  const std::string name = packetFileName("ATLAS", body.world, sequence);
  write(hub.board.settings.inbound / name, envelopeText({.body = text, .signature = signText(text, hub.secrets[i])}));
  return name;
}

ino_t inodeOf(const std::filesystem::path& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

std::string textOf(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The packets the files that `member`'s flow file names hold, each file
// taken and its line gone as the mailer's session leaves them; the names
// of the packets, by how many times each came.
std::map<std::string, int> mailerTakes(const Hub& hub, const RosterWorld& member) {
  std::map<std::string, int> came;
  const std::filesystem::path flow = flowFilePath(hub.board.settings.outbound, 21, member.address);
  std::istringstream lines(textOf(flow));
  for (std::string line; std::getline(lines, line);) {
    const std::filesystem::path file = line.substr(1);
    if (!std::filesystem::exists(file)) continue;
    std::variant<std::vector<BundleEntry>, std::string> read =
        readBundle(file, {.maxEntries = 1000, .maxEntryBytes = 1 << 20, .maxFileBytes = 1 << 30});
    EXPECT_TRUE(std::holds_alternative<std::vector<BundleEntry>>(read)) << file;
    if (auto* entries = std::get_if<std::vector<BundleEntry>>(&read))
      for (const BundleEntry& entry : *entries) ++came[entry.name];
    std::filesystem::remove(file);
  }
  std::filesystem::remove(flow);
  return came;
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) files.push_back(entry.path());
  return files;
}

TEST(HubFanOut, ARunsPacketsAreOneBundleLinkedIntoEveryMembersOutboundWithFlushesPerMemberNotPerCopy) {
  ASSERT_GE(sodium_init(), 0);
  testing::TempDir dir;
  constexpr std::size_t kWorlds = 7;  // the hub's and six members'
  const Hub hub = hubOf(kWorlds, dir.path());
  std::vector<std::string> names;
  for (std::size_t i = 1; i < kWorlds; ++i) names.push_back(dropPacket(hub, i, 1));

  realm::testing::FlushCountingFileSystem counting;
  testing::FakeClock clock;
  {
    const SubstituteFileSystem substitute(counting);
    ASSERT_EQ(runHub(hub.board, clock, RunOptions{.waitSeconds = 0, .busy = {}, .keepDays = kDefaultKeepDays}), 0);
  }
  constexpr long kMembers = kWorlds - 1;
  const long packets = static_cast<long>(names.size());
  EXPECT_LE(counting.flushes, 2 * kMembers + 2 * packets) << "a flush per copy";

  // One file, the bundle, in every member's folder, each its own name for
  // it, so that its session's delete after sending leaves the others'.
  const std::string bundle = bundleFileName("ATLAS", 1);
  const ino_t shared = inodeOf(hub.board.settings.spool / "out" / testing::worldTag(1) / bundle);
  ASSERT_NE(shared, 0u);
  for (std::size_t to = 1; to < kWorlds; ++to) {
    const std::filesystem::path folder = hub.board.settings.spool / "out" / testing::worldTag(to);
    ASSERT_EQ(filesIn(folder), std::vector<std::filesystem::path>{folder / bundle});
    EXPECT_EQ(inodeOf(folder / bundle), shared) << to << "'s is a copy of its own";
    const RosterWorld& member = *hub.board.roster.world(testing::worldTag(to));
    EXPECT_EQ(textOf(flowFilePath(hub.board.settings.outbound, 21, member.address)),
              "^" + std::filesystem::absolute(folder / bundle).string() + "\n");
  }
  std::map<std::string, int> all;
  for (const std::string& name : names) all[name] = 1;
  EXPECT_EQ(mailerTakes(hub, *hub.board.roster.world(testing::worldTag(1))), all);
  // The packets are kept one by one, for sending again.
  for (const std::string& name : names) EXPECT_TRUE(std::filesystem::exists(hub.board.settings.spool / "sent" / name));
  EXPECT_TRUE(std::filesystem::is_empty(hub.board.settings.inbound));
  // The bundle is kept beside the packets, the record of the numbers given.
  EXPECT_TRUE(std::filesystem::exists(hub.board.settings.spool / "sent" / bundle));
}

// A bundle that holds only a member's own packet is not sent to it.
TEST(HubFanOut, AMemberWhoseOwnPacketIsAllTheBundleHoldsGetsNone) {
  ASSERT_GE(sodium_init(), 0);
  testing::TempDir dir;
  const Hub hub = hubOf(3, dir.path());
  dropPacket(hub, 1, 1);
  testing::FakeClock clock;
  ASSERT_EQ(runHub(hub.board, clock, RunOptions{.waitSeconds = 0, .busy = {}, .keepDays = kDefaultKeepDays}), 0);
  EXPECT_EQ(filesIn(hub.board.settings.spool / "out" / testing::worldTag(1)).size(), 0u);
  EXPECT_EQ(filesIn(hub.board.settings.spool / "out" / testing::worldTag(2)).size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(flowFilePath(hub.board.settings.outbound, 21, hub.board.roster.worlds[1].address)));
}

// A member's flow file busy: its packets wait and go again in the next
// run's bundle; the bundle it was not given leaves its folder then, while
// the one its flow file names, which the mailer may be sending, stays.
TEST(HubFanOut, ABundleAMembersBusyFlowFileNeverNamedLeavesItsFolderAtTheNextRun) {
  ASSERT_GE(sodium_init(), 0);
  testing::TempDir dir;
  const Hub hub = hubOf(4, dir.path());
  const std::string name = dropPacket(hub, 1, 1);
  const RosterWorld& busyMember = hub.board.roster.worlds[2];
  const std::filesystem::path busy = busyFilePath(flowFilePath(hub.board.settings.outbound, 21, busyMember.address));
  write(busy, std::to_string(::getpid()) + " binkd\n");
  testing::FakeClock clock;
  const RunOptions options{.waitSeconds = 0, .busy = {.staleSeconds = 43200, .waitSeconds = 0, .nowSeconds = 0},
                           .keepDays = kDefaultKeepDays};
  ASSERT_EQ(runHub(hub.board, clock, options), kExitBusy);
  const std::filesystem::path waiting = hub.board.settings.spool / "out" / busyMember.tag;
  const std::filesystem::path sent = hub.board.settings.spool / "out" / hub.board.roster.worlds[3].tag;
  ASSERT_EQ(filesIn(waiting), std::vector<std::filesystem::path>{waiting / bundleFileName("ATLAS", 1)});
  ASSERT_TRUE(std::filesystem::exists(hub.board.settings.inbound / name));

  std::filesystem::remove(busy);
  ASSERT_EQ(runHub(hub.board, clock, options), 0);
  EXPECT_EQ(filesIn(waiting), std::vector<std::filesystem::path>{waiting / bundleFileName("ATLAS", 2)});
  EXPECT_EQ(mailerTakes(hub, busyMember), (std::map<std::string, int>{{name, 1}}));
  // The member that had the first bundle has both: the second brings
  // nothing it applies twice.
  const std::vector<std::filesystem::path> both{sent / bundleFileName("ATLAS", 1), sent / bundleFileName("ATLAS", 2)};
  std::vector<std::filesystem::path> there = filesIn(sent);
  std::sort(there.begin(), there.end());
  EXPECT_EQ(there, both);
}

// A run stopped at each change it makes in turn (as a kill or a full disk
// stops it), then a run to its end: every member has every other world's
// packet from the files its flow file names, the inbound is empty, and no
// bundle is left that no flow file names.
TEST(HubFanOut, ARunStoppedAtAnyChangeLosesNoPacketAndLeavesNoBundleUnnamed) {
  ASSERT_GE(sodium_init(), 0);
  constexpr std::size_t kWorlds = 4;
  for (long step = 0;; ++step) {
    SCOPED_TRACE("stopped at change " + std::to_string(step));
    testing::TempDir dir;
    const Hub hub = hubOf(kWorlds, dir.path());
    std::vector<std::string> names;
    for (std::size_t i = 1; i < kWorlds; ++i) names.push_back(dropPacket(hub, i, 1));
    testing::FakeClock clock;
    const RunOptions options{.waitSeconds = 0, .busy = {}, .keepDays = kDefaultKeepDays};
    bool stopped = false;
    {
      realm::testing::FaultyFileSystem faulty;
      const SubstituteFileSystem substitute(faulty);
      faulty.failChange(step, ENOSPC);
      try {
        runHub(hub.board, clock, options);
      } catch (const std::exception&) {
        stopped = true;
      }
      if (!stopped && faulty.changesMade() <= step) break;  // past the run's last change
    }
    ASSERT_EQ(runHub(hub.board, clock, options), 0);
    EXPECT_TRUE(std::filesystem::is_empty(hub.board.settings.inbound));
    for (std::size_t to = 1; to < kWorlds; ++to) {
      const RosterWorld& member = hub.board.roster.worlds[to];
      const std::map<std::string, int> came = mailerTakes(hub, member);
      for (std::size_t from = 1; from < kWorlds; ++from)
        if (from != to) {
          EXPECT_GE(came.contains(names[from - 1]) ? came.at(names[from - 1]) : 0, 1) << member.tag;
        }
      EXPECT_EQ(filesIn(hub.board.settings.spool / "out" / member.tag), std::vector<std::filesystem::path>{})
          << member.tag << ": a file no flow file names";
    }
  }
}

// Each world's first packets in turn: one world's flood takes no turn of
// another's, and every world of a full roster has its packet looked at.
TEST(HubFanOut, EveryWorldOfALargeLeagueHasItsPacketInOneRunDespiteAFlood) {
  testing::TempDir dir;
  const LeagueBoard board = testing::sampleBoard(kMaxWorlds, [](std::size_t i) { return "B" + std::to_string(i); });
  const std::filesystem::path inbound = dir.path() / "inbound";
  std::filesystem::create_directories(inbound);
  for (std::size_t i = 0; i < kMaxWorlds; ++i) write(inbound / packetFileName("ATLAS", testing::worldTag(i), 1), "");
  // A flood from one world, and names of worlds no roster lists.
  for (long long sequence = 2; sequence <= 2000; ++sequence) {
    write(inbound / packetFileName("ATLAS", testing::worldTag(1), sequence), "");
    write(inbound / packetFileName("ATLAS", "STRANGER", sequence), "");
  }
  std::size_t found = 0;
  const std::vector<std::filesystem::path> files = packetFiles({inbound}, board, found);
  EXPECT_EQ(found, kMaxWorlds + 2 * 1999);
  EXPECT_EQ(files.size(), packetsPerRun(board.roster));
  std::set<std::string> names;
  for (const std::filesystem::path& file : files) names.insert(file.filename().string());
  for (std::size_t i = 0; i < kMaxWorlds; ++i)
    EXPECT_TRUE(names.contains(packetFileName("ATLAS", testing::worldTag(i), 1))) << testing::worldTag(i);
  // The flood's and the strangers' share is their first ones, in order.
  for (long long sequence = 2; sequence <= 4; ++sequence) {
    EXPECT_TRUE(names.contains(packetFileName("ATLAS", testing::worldTag(1), sequence))) << sequence;
    EXPECT_TRUE(names.contains(packetFileName("ATLAS", "STRANGER", sequence))) << sequence;
  }
  EXPECT_TRUE(std::is_sorted(files.begin(), files.end(),
                             [](const auto& a, const auto& b) { return a.filename() < b.filename(); }));
}

}  // namespace
}  // namespace realm::league
