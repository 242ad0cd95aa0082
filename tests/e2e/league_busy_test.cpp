// Busy files in the outbound: one a killed run of ours left, or one older
// than the mailer's own stale age, is removed with a log line and the run
// goes on; a live one is waited on once and the run says what waits.

#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include <random>

#include "league_boards.hpp"

namespace realm {
namespace {

using e2e::LeagueBoards;

constexpr std::size_t kHub = 0;
constexpr std::size_t kMember = 1;

std::string hostName() {
  char name[256] = {};
  ::gethostname(name, sizeof name - 1);
  return name;
}

// A process number no process has: a child's, once it is reaped.
long long goneProcess() {
  testing::Child child({.arguments = {"true"}});
  const long long pid = child.pid();
  EXPECT_TRUE(child.endWithin(testing::kStepMs).exitedWith(0));
  return pid;
}

// The hub's busy file for member `i`.
std::filesystem::path busyFileFor(LeagueBoards& boards, std::size_t i) {
  const std::string address = boards.node(i).address;  // "21:1/N"
  char name[32];
  std::snprintf(name, sizeof name, "%04x%04x.bsy", 1, std::stoi(address.substr(address.find('/') + 1)));
  return boards.node(kHub).outbound() / name;
}

std::string memberPacketName(long long sequence) { return league::packetFileName("ATLAS", "TWO", sequence); }

// Member TWO's packet 1 at the hub, signed by TWO: its board sent it.
void memberSent(LeagueBoards& boards) {
  boards.fillOutbox(kMember, 1, 1, "THREE");
  boards.leagueOk(kMember, {"send"});
  std::filesystem::copy_file(boards.node(kMember).spool() / "out" / "ONE" / memberPacketName(1),
                             boards.node(kHub).inbound() / memberPacketName(1));
}

struct StaleBusy {
  const char* what;
  std::function<std::string()> text;
  long long ageSeconds;
  const char* why;
};

TEST(LeagueBusy, AStaleBusyFileIsRemovedWithALogLineAndThePacketsGoOut) {
  const StaleBusy cases[] = {
      {"left by a run of ours that was killed", [] { return std::to_string(goneProcess()) + " realmholds-league " + hostName() + "\n"; },
       0, "left by realmholds-league's process"},
      {"older than the mailer's stale age", [] { return std::string(" 4242\n"); }, 13 * 3600, "older than 43200 seconds"},
  };
  for (const StaleBusy& stale : cases) {
    SCOPED_TRACE(stale.what);
    LeagueBoards boards(3);
    memberSent(boards);
    const std::filesystem::path busy = busyFileFor(boards, 2);
    e2e::writeFile(busy, stale.text());
    std::filesystem::last_write_time(busy, std::filesystem::file_time_type::clock::now() -
                                               std::chrono::seconds(stale.ageSeconds));
    const testing::ProgramRun run = boards.league(kHub, {"hub", "--busy-wait=0"});
    EXPECT_EQ(run.status, 0) << testing::describe(run);
    EXPECT_FALSE(std::filesystem::exists(busy));
    const std::string log = boards.node(kHub).log();
    EXPECT_NE(log.find("removed the stale busy file "), std::string::npos) << log;
    EXPECT_NE(log.find(busy.filename().string() + ": " + stale.why), std::string::npos) << log;
    EXPECT_NE(log.find("hub: forwarded 1 packet(s)"), std::string::npos) << log;
    // THREE's flow file names the run's bundle, which holds the packet.
    const std::string flow = e2e::fileText(boards.node(kHub).outbound() / "00010003.flo");
    ASSERT_TRUE(flow.starts_with("^") && flow.ends_with(".rlb\n")) << flow;
    EXPECT_EQ(e2e::packetsInBundle(flow.substr(1, flow.size() - 2)), std::vector<std::string>{memberPacketName(1)});
  }
}

// A busy file of a live process (the mailer in a session with that member)
// holds the member's packets for the next run, which says so in its log
// and its exit code; the packet waits in the inbound.
TEST(LeagueBusy, ALiveBusyFileIsWaitedOnOnceAndTheRunSaysWhatWaits) {
  LeagueBoards boards(3);
  memberSent(boards);
  const std::filesystem::path busy = busyFileFor(boards, 2);
  e2e::writeFile(busy, std::to_string(::getpid()) + " realmholds-league " + hostName() + "\n");
  const testing::ProgramRun run = boards.league(kHub, {"hub", "--busy-wait=0"});
  EXPECT_EQ(run.status, 75) << testing::describe(run);
  EXPECT_TRUE(std::filesystem::exists(busy));
  EXPECT_TRUE(std::filesystem::exists(boards.node(kHub).inbound() / memberPacketName(1)));
  const std::string log = boards.node(kHub).log();
  EXPECT_NE(log.find("hub: forwarded 0 packet(s); 1 wait for the next run: the flow files of THREE stayed busy"),
            std::string::npos) << log;

  std::filesystem::remove(busy);
  boards.leagueOk(kHub, {"hub"});
  EXPECT_FALSE(std::filesystem::exists(boards.node(kHub).inbound() / memberPacketName(1)));
}

// Send killed at moments drawn from a fixed seed: whatever busy file a kill
// leaves, the next send sends everything, and leaves none behind.
TEST(LeagueBusy, ASendKilledAtAnyMomentLeavesNoBusyFileThatHoldsTheHubOff) {
  LeagueBoards boards(2);
  std::mt19937 draws(20270104);
  const std::filesystem::path busy = boards.node(kMember).outbound() / "00010001.bsy";
  for (long long round = 0; round < 12; ++round) {
    boards.fillOutbox(kMember, round * 40 + 1, round * 40 + 40, "ONE");
    testing::Child send({.arguments = {e2e::kLeagueProgram, "send", "--busy-wait=0"},
                         .directory = boards.node(kMember).game()});
    send.endWithin(static_cast<int>(draws() % 120));
    send.signal(SIGKILL);
    send.endWithin(testing::kStepMs);
    const testing::ProgramRun again = boards.league(kMember, {"send", "--busy-wait=0"});
    EXPECT_TRUE(again.status == 0) << "round " << round << ": " << testing::describe(again);
    EXPECT_FALSE(std::filesystem::exists(busy)) << "round " << round;
    const std::string flow = e2e::fileText(boards.node(kMember).outbound() / "00010001.flo");
    for (long long sequence = round * 40 + 1; sequence <= round * 40 + 40; ++sequence)
      EXPECT_NE(flow.find(memberPacketName(sequence)), std::string::npos) << "round " << round << ", " << sequence;
  }
}

}  // namespace
}  // namespace realm
