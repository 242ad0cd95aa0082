// A packet lost on the way stalls its world on a board until it is sent
// again: status names the stall and the command that mends it, the board
// that sent it or the hub sends its kept copy again, and the gap closes,
// once.

#include <gtest/gtest.h>

#include "league/league_state.hpp"
#include "league_boards.hpp"

namespace realm {
namespace {

using e2e::LeagueBoards;

constexpr std::size_t kHub = 0;
constexpr std::size_t kSender = 1;    // TWO
constexpr std::size_t kReceiver = 2;  // THREE

// The mailer's part: what `from` holds for `toWorld` lands in `to`'s
// inbound (all but `lost`), and the sent copies go.
void deliver(LeagueBoards& boards, std::size_t from, const std::string& toWorld, std::size_t to,
             const std::string& lost = "") {
  const std::filesystem::path out = boards.node(from).spool() / "out" / toWorld;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(out, ignored)) {
    if (entry.path().filename() != lost)
      std::filesystem::copy_file(entry.path(), boards.node(to).inbound() / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(entry.path());
  }
}

long long applied(LeagueBoards& boards, std::size_t i, const std::string& world) {
  const league::LeagueState state =
      league::parseLeagueState(e2e::fileText(boards.node(i).game() / kLeagueStateFile), "LEAGUE.DAT");
  return state.worlds.contains(world) ? state.worlds.at(world).sequence : 0;
}

std::string status(LeagueBoards& boards, std::size_t i) {
  const testing::ProgramRun run = boards.league(i, {"status"});
  EXPECT_EQ(run.status, 0) << testing::describe(run);
  return run.output;
}

std::string packet(long long sequence) { return league::packetFileName("ATLAS", "TWO", sequence); }

TEST(LeagueResend, APacketLostOnItsWayToTheHubIsSentAgainByItsBoardAndTheGapClosesOnce) {
  LeagueBoards boards(3);
  boards.fillOutbox(kSender, 1, 3, "THREE");
  boards.leagueOk(kSender, {"send"});
  deliver(boards, kSender, "ONE", kHub, packet(2));
  boards.leagueOk(kHub, {"hub"});
  deliver(boards, kHub, "THREE", kReceiver);
  boards.leagueOk(kReceiver, {"toss"});
  EXPECT_EQ(applied(boards, kReceiver, "TWO"), 1);

  std::string shown = status(boards, kReceiver);
  EXPECT_NE(shown.find("Stalled: this board waits for TWO's sequence 2 since "), std::string::npos) << shown;
  EXPECT_NE(shown.find("; to mend, run `realmholds-league resend TWO 2` at the hub's board, or at TWO's (Second "
                       "Sight) when the hub keeps no copy."), std::string::npos) << shown;
  // The hub never had it.
  const testing::ProgramRun atHub = boards.league(kHub, {"resend", "TWO", "2"});
  EXPECT_EQ(atHub.status, 1) << testing::describe(atHub);
  EXPECT_NE(boards.node(kHub).log().find("resend: no copy of TWO's sequence 2 is kept here"),
            std::string::npos);

  boards.leagueOk(kSender, {"resend", "TWO", "2"});
  deliver(boards, kSender, "ONE", kHub);
  boards.leagueOk(kHub, {"hub"});
  // Only the lost one goes on: the hub forwarded 3 before.
  EXPECT_EQ(e2e::packetsIn(boards.node(kHub).spool() / "out" / "THREE"), std::vector<std::string>{packet(2)});
  deliver(boards, kHub, "THREE", kReceiver);
  boards.leagueOk(kReceiver, {"toss"});
  EXPECT_EQ(applied(boards, kReceiver, "TWO"), 3);
  shown = status(boards, kReceiver);
  EXPECT_EQ(shown.find("Stalled"), std::string::npos) << shown;

  // Once: the same again changes nothing.
  const std::string before = e2e::fileText(boards.node(kReceiver).game() / kLeagueStateFile);
  boards.leagueOk(kSender, {"resend", "TWO", "1"});
  deliver(boards, kSender, "ONE", kReceiver);
  boards.leagueOk(kReceiver, {"toss"});
  EXPECT_EQ(e2e::fileText(boards.node(kReceiver).game() / kLeagueStateFile), before);
  EXPECT_TRUE(std::filesystem::is_empty(boards.node(kReceiver).inbound()));
}

TEST(LeagueResend, APacketLostBetweenTheHubAndAMemberIsSentAgainFromTheHubsCopy) {
  LeagueBoards boards(3);
  // The hub's first run's bundle, holding packet 1, is lost on its way.
  boards.fillOutbox(kSender, 1, 1, "THREE");
  boards.leagueOk(kSender, {"send"});
  deliver(boards, kSender, "ONE", kHub);
  boards.leagueOk(kHub, {"hub"});
  std::filesystem::remove_all(boards.node(kHub).spool() / "out" / "THREE");
  boards.fillOutbox(kSender, 2, 2, "THREE");
  boards.leagueOk(kSender, {"send"});
  deliver(boards, kSender, "ONE", kHub);
  boards.leagueOk(kHub, {"hub"});
  deliver(boards, kHub, "THREE", kReceiver);
  boards.leagueOk(kReceiver, {"toss"});
  EXPECT_NE(status(boards, kReceiver).find("waits for TWO's sequence 1 since "), std::string::npos);

  boards.leagueOk(kHub, {"resend", "TWO", "1"});
  deliver(boards, kHub, "THREE", kReceiver);
  boards.leagueOk(kReceiver, {"toss"});
  EXPECT_EQ(applied(boards, kReceiver, "TWO"), 2);
  EXPECT_EQ(status(boards, kReceiver).find("Stalled"), std::string::npos);
}

// A board sends again only its own world's packets.
TEST(LeagueResend, AMemberSendsAgainOnlyItsOwnWorldsPackets) {
  LeagueBoards boards(3);
  const testing::ProgramRun run = boards.league(kSender, {"resend", "THREE", "1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(boards.node(kSender).log().find("resend: this board sends only its own world TWO's packets"),
            std::string::npos);
}

// A sequence that is no whole number from 1 is refused before the board is
// touched: nothing is sent and nothing reaches league.log.
TEST(LeagueResend, ASequenceThatIsNoNumberFromOneIsRefused) {
  LeagueBoards boards(2);
  boards.fillOutbox(kSender, 1, 1, "ONE");
  boards.leagueOk(kSender, {"send"});
  const std::string logBefore = boards.node(kSender).log();
  for (const std::string sequence : {"0", "+1", "1x", "", "x", "99999999999999999999"}) {
    const testing::ProgramRun run = boards.league(kSender, {"resend", "TWO", sequence});
    EXPECT_EQ(run.status, 1) << sequence << ": " << testing::describe(run);
    EXPECT_EQ(run.errors, "realmholds-league: " + sequence + ": the sequence to send again from is a number from 1\n")
        << sequence;
  }
  EXPECT_EQ(boards.node(kSender).log(), logBefore);
}

}  // namespace
}  // namespace realm
