// The hub's fan-out: a month's packets reach every member as one file each,
// linked into each member's outbound folder, with a bounded number of
// flushes; and a run takes each world's first packets in turn, so a month
// of more worlds than the least per run goes through one run.

#include <sodium.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "league/commands.hpp"
#include "league/packet_intake.hpp"
#include "league/signing.hpp"
#include "platform/files/file_system.hpp"
#include "sample_league.hpp"
#include "support/fakes.hpp"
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

TEST(HubFanOut, EachPacketIsOneFileLinkedIntoEveryMembersOutboundWithFlushesPerMemberNotPerCopy) {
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

  for (std::size_t from = 1; from < kWorlds; ++from) {
    const std::string& name = names[from - 1];
    const ino_t kept = inodeOf(hub.board.settings.spool / "sent" / name);
    ASSERT_NE(kept, 0u) << name;
    for (std::size_t to = 1; to < kWorlds; ++to) {
      const std::filesystem::path copy = hub.board.settings.spool / "out" / testing::worldTag(to) / name;
      if (to == from) {
        EXPECT_FALSE(std::filesystem::exists(copy)) << copy;
        continue;
      }
      // The member's own name for the one file, so that its session's
      // delete after sending leaves the others'.
      EXPECT_EQ(inodeOf(copy), kept) << copy << " is a copy of its own";
      const RosterWorld& member = *hub.board.roster.world(testing::worldTag(to));
      const std::string flow = textOf(flowFilePath(hub.board.settings.outbound, 21, member.address));
      EXPECT_NE(flow.find("^" + std::filesystem::absolute(copy).string() + "\n"), std::string::npos) << flow;
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(hub.board.settings.inbound));
}

// A packet sent again, while the earlier one may still be going out: the
// member's name is given the kept file in one step, never written through.
TEST(HubFanOut, ACopyWaitingUnderItsNameIsReplacedByTheKeptFileNotWrittenThrough) {
  ASSERT_GE(sodium_init(), 0);
  testing::TempDir dir;
  const Hub hub = hubOf(3, dir.path());
  const std::string name = dropPacket(hub, 1, 1);
  const std::filesystem::path waiting = hub.board.settings.spool / "out" / testing::worldTag(2) / name;
  write(waiting, "the earlier copy, being sent");
  const std::filesystem::path reader = dir.path() / "mailer's view";
  std::filesystem::create_hard_link(waiting, reader);

  testing::FakeClock clock;
  ASSERT_EQ(runHub(hub.board, clock, RunOptions{.waitSeconds = 0, .busy = {}, .keepDays = kDefaultKeepDays}), 0);
  EXPECT_EQ(textOf(reader), "the earlier copy, being sent");
  EXPECT_EQ(inodeOf(waiting), inodeOf(hub.board.settings.spool / "sent" / name));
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
