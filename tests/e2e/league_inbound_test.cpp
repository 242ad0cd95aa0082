// What the inbound holds besides this league's packets, and directories
// that are not there: each stray logged once, a link under a packet's name
// quarantined unfollowed, a missing inbound or outbound an error that says
// which, never made.

#include <gtest/gtest.h>

#include "league/packet_intake.hpp"
#include "league/signing.hpp"
#include "league_boards.hpp"

namespace realm {
namespace {

using e2e::LeagueBoards;

constexpr std::size_t kHub = 0;
constexpr std::size_t kMember = 1;

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t found = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++found;
  return found;
}

// Run at a member by toss, at the hub by hub: the one that reads the inbound.
struct Reader {
  const char* what;
  std::size_t board;
  const char* command;
};
const Reader kReaders[] = {{"a member's toss", kMember, "toss"}, {"the hub", kHub, "hub"}};

TEST(LeagueInbound, EveryStrayIsLoggedOnceAndALinkUnderAPacketsNameIsQuarantinedUnfollowed) {
  for (const Reader& reader : kReaders) {
    SCOPED_TRACE(reader.what);
    LeagueBoards boards(3);
    const e2e::LeagueNode& node = boards.node(reader.board);
    const std::filesystem::path target = node.root / "elsewhere.txt";
    e2e::writeFile(target, "the game's own");
    const std::string linkName = league::packetFileName("ATLAS", "THREE", 1);
    std::filesystem::create_symlink(target, node.inbound() / linkName);
    e2e::writeFile(node.inbound() / "OTHER_TWO_00000001.rlp", "another league's");
    e2e::writeFile(node.inbound() / "1234abcd.pkt", "netmail");

    for (int run = 0; run < 2; ++run) boards.leagueOk(reader.board, {reader.command});

    const std::string log = node.log();
    EXPECT_EQ(count(log, "the inbound holds OTHER_TWO_00000001.rlp, no packet of the league ATLAS"), 1u) << log;
    EXPECT_EQ(count(log, "the inbound holds 1234abcd.pkt, no packet of the league ATLAS"), 1u) << log;
    EXPECT_EQ(count(log, "refused " + linkName + ": a symbolic link, not a packet"), 1u) << log;
    EXPECT_EQ(e2e::fileText(target), "the game's own");
    EXPECT_TRUE(std::filesystem::is_symlink(node.spool() / "quarantine" / linkName));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(node.inbound() / linkName)));
    // Strays are left where they are, for whatever else reads the inbound.
    EXPECT_TRUE(std::filesystem::exists(node.inbound() / "OTHER_TWO_00000001.rlp"));

    // A stray that goes and comes again is news again.
    std::filesystem::remove(node.inbound() / "1234abcd.pkt");
    boards.leagueOk(reader.board, {reader.command});
    e2e::writeFile(node.inbound() / "1234abcd.pkt", "netmail");
    boards.leagueOk(reader.board, {reader.command});
    EXPECT_EQ(count(node.log(), "the inbound holds 1234abcd.pkt"), 2u) << node.log();
  }
}

TEST(LeagueInbound, AMissingInboundOrOutboundIsAnErrorThatNamesItAndIsNeverMade) {
  struct Case {
    const char* what;
    std::size_t board;
    std::vector<std::string> command;
    const char* missing;
    const char* logged;
  } const cases[] = {
      {"toss without its inbound", kMember, {"toss"}, "inbound", "the inbound "},
      {"hub without its inbound", kHub, {"hub"}, "inbound", "the inbound "},
      {"send without its outbound", kMember, {"send"}, "outbound", "send: the outbound "},
      {"hub without its outbound", kHub, {"hub"}, "outbound", "hub: the outbound "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LeagueBoards boards(2);
    boards.fillOutbox(kMember, 1, 1, "ONE");
    const std::filesystem::path gone = boards.node(c.board).root / c.missing;
    std::filesystem::remove_all(gone);
    const testing::ProgramRun run = boards.league(c.board, c.command);
    EXPECT_EQ(run.status, 1) << testing::describe(run);
    EXPECT_FALSE(std::filesystem::exists(gone));
    const std::string log = boards.node(c.board).log();
    EXPECT_NE(log.find(c.logged + gone.lexically_normal().string()), std::string::npos) << log;
    EXPECT_NE(log.find(" is missing; LEAGUE.CFG's " + std::string(c.missing) + " must name binkd's"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("nothing applied"), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace realm
