// What the hub does with what its members send: a member's packet that
// travels under a name its contents do not give is refused, and what the
// hub holds for other members is left as it was.

#include <gtest/gtest.h>

#include "league/signing.hpp"
#include "league_boards.hpp"

namespace realm {
namespace {

using e2e::LeagueBoards;

constexpr std::size_t kHub = 0;

// Member `i`'s signed packet number `sequence`: one letter to THREE.
std::string memberPacket(LeagueBoards& boards, std::size_t i, long long sequence, const std::string& letter = "hello") {
  league::PacketBody body{.league = "ATLAS", .world = boards.node(i).tag, .sequence = sequence,
                          .date = "2026-12-26", .report = {}, .letters = {}};
  body.letters.push_back({.fromNation = 1, .fromName = "Avalon", .toWorld = "THREE", .toNation = 1, .text = letter});
  const std::string text = league::bodyText(body);
  const league::SecretKey key = league::loadSecretKey(boards.node(i).root / "secret.key");
  return league::envelopeText({.body = text, .signature = league::signText(text, key)});
}

TEST(LeagueHub, APacketUnderAnotherPacketsNameIsRefusedAndReplacesNothing) {
  LeagueBoards boards(4);
  const std::string name = league::packetFileName("ATLAS", "TWO", 1);
  const std::string genuine = memberPacket(boards, 1, 1);
  e2e::writeFile(boards.node(kHub).inbound() / name, genuine);
  boards.leagueOk(kHub, {"hub"});
  const std::filesystem::path out = boards.node(kHub).spool() / "out" / "THREE";
  const std::vector<std::filesystem::path> waiting = e2e::bundlesIn(out);
  ASSERT_EQ(waiting.size(), 1u);
  const std::string bundled = e2e::fileText(waiting[0]);
  ASSERT_EQ(e2e::bundleEntries(waiting[0]).at(0).bytes, genuine);

  // FOUR's own packet, signed by FOUR, named as TWO's: were it forwarded,
  // THREE's copy of TWO's packet would be gone before the mailer sent it.
  e2e::writeFile(boards.node(kHub).inbound() / name, memberPacket(boards, 3, 1));
  // A name that would end a flow file's line and start another.
  const std::string twoLines = "ATLAS_FOUR_00000002\n^LEAGUE.DAT\n.rlp";
  e2e::writeFile(boards.node(kHub).inbound() / twoLines, memberPacket(boards, 3, 2));
  boards.leagueOk(kHub, {"hub"});

  EXPECT_EQ(e2e::bundlesIn(out), waiting);
  EXPECT_EQ(e2e::fileText(waiting[0]), bundled);
  for (const char* member : {"TWO", "THREE"})
    EXPECT_FALSE(std::filesystem::exists(boards.node(kHub).spool() / "out" / member / twoLines)) << member;
  const std::string log = boards.node(kHub).log();
  EXPECT_NE(log.find("refused " + name + ": its name is not " + league::packetFileName("ATLAS", "FOUR", 1)),
            std::string::npos) << log;
  EXPECT_NE(log.find("its name is not " + league::packetFileName("ATLAS", "FOUR", 2)), std::string::npos) << log;
  // Nor does such a name start a line of the log.
  EXPECT_EQ(log.find("\n^LEAGUE.DAT"), std::string::npos) << log;
}

// The mailer may be sending a copy while the hub runs again (a run cut off
// before it moved the packet on and recorded it): the copy is never
// rewritten under the mailer, nor its name given other contents; the
// packet goes again in the new run's bundle.
TEST(LeagueHub, ACopyWaitingForTheMailerIsNeverRewrittenAndTheNextRunHasABundleOfItsOwn) {
  LeagueBoards boards(3);
  const std::string name = league::packetFileName("ATLAS", "TWO", 1);
  const std::string first = memberPacket(boards, 1, 1, "first");
  e2e::writeFile(boards.node(kHub).inbound() / name, first);
  boards.leagueOk(kHub, {"hub"});
  const std::filesystem::path out = boards.node(kHub).spool() / "out" / "THREE";
  ASSERT_EQ(e2e::bundlesIn(out).size(), 1u);
  const std::filesystem::path waiting = e2e::bundlesIn(out)[0];
  const std::string bundled = e2e::fileText(waiting);
  // A second name for the copy stands for the mailer's open file.
  const std::filesystem::path sending = boards.node(kHub).root / "being-sent";
  std::filesystem::create_hard_link(waiting, sending);

  // The run cut off had recorded nothing of the packet it forwarded.
  std::filesystem::remove(boards.node(kHub).spool() / "forwarded.json");
  std::filesystem::remove(boards.node(kHub).spool() / "sent" / name);
  const std::string again = memberPacket(boards, 1, 1, "second");
  e2e::writeFile(boards.node(kHub).inbound() / name, again);
  boards.leagueOk(kHub, {"hub"});
  EXPECT_EQ(e2e::fileText(sending), bundled);
  EXPECT_EQ(e2e::fileText(waiting), bundled);
  const std::vector<std::filesystem::path> bundles = e2e::bundlesIn(out);
  ASSERT_EQ(bundles.size(), 2u);
  EXPECT_EQ(bundles[0], waiting);
  EXPECT_EQ(e2e::bundleEntries(bundles[1]).at(0).bytes, again);
}

// A packet the hub forwarded comes again (a member's mailer sending it
// twice, or someone replaying it): dropped with one line, not sent to every
// member again; another file under that number, though signed, is refused.
TEST(LeagueHub, AReplayIsDroppedNotForwardedToEveryMemberAgain) {
  LeagueBoards boards(4);
  const std::string name = league::packetFileName("ATLAS", "TWO", 1);
  const std::string genuine = memberPacket(boards, 1, 1);
  e2e::writeFile(boards.node(kHub).inbound() / name, genuine);
  boards.leagueOk(kHub, {"hub"});
  // The mailer sent the copies and deleted them.
  for (const char* member : {"THREE", "FOUR"})
    for (const std::filesystem::path& bundle : e2e::bundlesIn(boards.node(kHub).spool() / "out" / member))
      std::filesystem::remove(bundle);

  e2e::writeFile(boards.node(kHub).inbound() / name, genuine);
  boards.leagueOk(kHub, {"hub"});
  for (const char* member : {"THREE", "FOUR"})
    EXPECT_EQ(e2e::packetsIn(boards.node(kHub).spool() / "out" / member), std::vector<std::string>{}) << member;
  EXPECT_FALSE(std::filesystem::exists(boards.node(kHub).inbound() / name));
  std::string log = boards.node(kHub).log();
  EXPECT_NE(log.find("hub: dropped " + name + ": TWO's sequence 1 was forwarded before"), std::string::npos) << log;

  e2e::writeFile(boards.node(kHub).inbound() / name, memberPacket(boards, 1, 1, "other words"));
  boards.leagueOk(kHub, {"hub"});
  for (const char* member : {"THREE", "FOUR"})
    EXPECT_EQ(e2e::packetsIn(boards.node(kHub).spool() / "out" / member), std::vector<std::string>{}) << member;
  log = boards.node(kHub).log();
  EXPECT_NE(log.find("refused " + name + ": not TWO's sequence 1 forwarded before"), std::string::npos) << log;
}

// A league file that cannot be written stops the run with the run-time's
// report, and the line before it names the file in full and the cause.
TEST(LeagueHub, AFileThatCannotBeWrittenIsNamedInFullWithItsCause) {
  LeagueBoards boards(3);
  std::filesystem::create_directories(boards.node(kHub).spool() / "out");
  const std::filesystem::path inTheWay = boards.node(kHub).spool() / "out" / "THREE";
  e2e::writeFile(inTheWay, "a file where a folder belongs");
  const std::string name = league::packetFileName("ATLAS", "TWO", 1);
  e2e::writeFile(boards.node(kHub).inbound() / name, memberPacket(boards, 1, 1));
  const testing::ProgramRun run = boards.league(kHub, {"hub"});
  EXPECT_EQ(run.status, ENOTDIR) << testing::describe(run);
  // The run's bundle, kept before it is placed.
  const std::vector<std::filesystem::path> kept = e2e::bundlesIn(boards.node(kHub).spool() / "sent");
  ASSERT_EQ(kept.size(), 1u);
  const std::string bundle = kept[0].filename().string();
  // The spool as LEAGUE.CFG names it, from the game directory.
  const std::string named = "/spool/out/THREE/" + bundle + ": cannot be written (Not a directory)";
  const std::string report = "realmholds-league: Runtime error 20 at " + bundle + ".\n";
  EXPECT_TRUE(run.errors.starts_with("realmholds-league: " + boards.node(kHub).game().string())) << run.errors;
  EXPECT_TRUE(run.errors.ends_with(named + "\n" + report)) << run.errors;
  // And in the league's log.
  EXPECT_NE(boards.node(kHub).log().find(named), std::string::npos);
}

}  // namespace
}  // namespace realm
