// The hub's roster commands as its sysop runs them, and the roster they
// keep: a change refused leaves it as it was, a change that cannot be
// written leaves the old roster whole, and two changes never run at once.

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>

#include "league/league_board.hpp"
#include "league/roster.hpp"
#include "league/roster_commands.hpp"
#include "league/roster_lock.hpp"
#include "league_program.hpp"
#include "platform/files/runtime_error.hpp"
#include "support/directory_snapshot.hpp"
#include "support/faulty_file_system.hpp"
#include "support/fakes.hpp"
#include "support/fixture.hpp"

namespace realm::league {
namespace {

using testing::fileText;
using testing::runLeague;
using testing::writeText;

const std::string kKeyTwo = std::string(63, 'b') + "2";
const std::string kKeyThree = std::string(63, 'c') + "3";

class RosterCommand : public ::testing::Test {
 protected:
  // A hub's game: ONE is the hub; `world` is this board's.
  void SetUp() override { makeBoard("ONE"); }
  void makeBoard(const std::string& world) {
    writeText(game() / "LEAGUE.CFG", "{\"league\": \"ATLAS\", \"world\": \"" + world +
                                         "\", \"roster\": \"roster.json\", \"secretKey\": \"league.key\", "
                                         "\"inbound\": \"in\", \"outbound\": \"out\", \"spool\": \"spool\"}\n");
    writeText(game() / "roster.json", "{\"league\": \"ATLAS\", \"name\": \"Atlas\", \"hub\": \"ONE\", \"worlds\": [\n"
                                      "  {\"tag\": \"ONE\", \"board\": \"Hub Hollow BBS\", \"address\": \"21:1/1\", "
                                      "\"key\": \"" + std::string(64, 'a') + "\"},\n"
                                      "  {\"tag\": \"TWO\", \"board\": \"Second Sight\", \"address\": \"21:1/2\", "
                                      "\"key\": \"" + kKeyTwo + "\"}]}\n");
  }
  const std::filesystem::path& game() const { return dir_.path(); }
  testing::ProgramRun league(const std::vector<std::string>& arguments) { return runLeague(game(), arguments); }

  testing::TempDir dir_;
};

TEST_F(RosterCommand, AddListAndRemoveKeepTheRoster) {
  testing::ProgramRun run = league({"roster", "add", "THREE", kKeyThree, "--address=21:1/3", "--board=Third Rail"});
  ASSERT_EQ(run.status, 0) << testing::describe(run);
  // The hub's sysop is told the node line the new member's calls need.
  EXPECT_NE(run.output.find("\n  node 21:1/3@fidonet - PASSWORD\n"), std::string::npos) << run.output;
  Roster roster = loadRoster(game() / "roster.json");
  ASSERT_EQ(roster.worlds.size(), 3u);
  EXPECT_EQ(roster.worlds[2].board, "Third Rail");
  EXPECT_EQ(keyHex(roster.worlds[2].key), kKeyThree);
  run = league({"roster", "list"});
  ASSERT_EQ(run.status, 0) << testing::describe(run);
  EXPECT_EQ(run.output,
            "World    Board                     Address                 Key\n"
            "ONE      Hub Hollow BBS            21:1/1                  aaaaaaaaaaaaaaaa hub\n"
            "TWO      Second Sight              21:1/2                  bbbbbbbbbbbbbbbb\n"
            "THREE    Third Rail                21:1/3                  cccccccccccccccc\n");
  run = league({"roster", "remove", "TWO"});
  ASSERT_EQ(run.status, 0) << testing::describe(run);
  roster = loadRoster(game() / "roster.json");
  ASSERT_EQ(roster.worlds.size(), 2u);
  EXPECT_EQ(roster.worlds[1].tag, "THREE");
  // The hub's own commands read the new roster.
  EXPECT_EQ(league({"status"}).status, 0);
}

TEST_F(RosterCommand, TheLongestWorldsLineFitsIn79Columns) {
  ASSERT_EQ(league({"roster", "add", "EIGHTCHR", kKeyThree, "--address=65535:65535/65535.65535",
                    "--board=" + std::string(25, 'B')})
                .status,
            0);
  EXPECT_EQ(league({"roster", "add", "NINE", std::string(64, 'd'), "--address=21:1/9",
                    "--board=\xe2\x95\x94" + std::string(24, 'x')})
                .status,
            0);
  const testing::ProgramRun run = league({"roster", "list"});
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    // Columns are characters: the box corner is three bytes, one column.
    std::size_t columns = 0;
    for (unsigned char c : line) columns += (c & 0xC0) != 0x80;
    EXPECT_LE(columns, 79u) << line;
  }
  EXPECT_NE(run.output.find("EIGHTCHR " + std::string(25, 'B') + " 65535:65535/65535.65535 cccccccccccccccc"),
            std::string::npos)
      << run.output;
}

// A roster command refused, and the reason it names.
struct Refused {
  std::vector<std::string> arguments;
  std::string reason;
};

TEST_F(RosterCommand, EachRefusalNamesItsReasonAndLeavesTheRoster) {
  const Refused cases[] = {
      // a world or a key already listed, an address already taken
      {{"roster", "add", "TWO", kKeyThree, "--address=21:1/3"}, "the roster already lists the world TWO"},
      {{"roster", "add", "THREE", kKeyTwo, "--address=21:1/3"}, "the key is already TWO's"},
      {{"roster", "add", "THREE", kKeyThree, "--address=21:1/2"}, "the address 21:1/2 is already TWO's"},
      // keys as the roster's reader and the packets' check decode them
      {{"roster", "add", "THREE", kKeyThree.substr(1), "--address=21:1/3"}, "not a public key of 64 hex digits"},
      {{"roster", "add", "THREE", std::string(63, 'c') + "g", "--address=21:1/3"}, "not a public key of 64 hex digits"},
      // a tag, an address, a board's name the roster cannot hold
      {{"roster", "add", "three", kKeyThree, "--address=21:1/3"}, "1 to 8 capital letters and digits"},
      {{"roster", "add", "THREE", kKeyThree}, "--address=ADDRESS is needed"},
      {{"roster", "add", "THREE", kKeyThree, "--address=21:1"}, "not an FTN address"},
      {{"roster", "add", "THREE", kKeyThree, "--address=21:1/3", "--board=" + std::string(26, 'B')},
       "at most 25 characters"},
      // the hub stays; a world not listed cannot go
      {{"roster", "remove", "ONE"}, "ONE is the hub's world"},
      {{"roster", "remove", "SIX"}, "the roster lists no world SIX"},
      // the options of one command given to another
      {{"roster", "remove", "TWO", "--board=x"}, "options of roster add alone"},
  };
  const std::string before = fileText(game() / "roster.json");
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.reason);
    const testing::ProgramRun run = league(c.arguments);
    EXPECT_EQ(run.status, 1) << testing::describe(run);
    EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
    EXPECT_EQ(fileText(game() / "roster.json"), before);
  }
}

TEST_F(RosterCommand, OnlyTheHubsBoardChangesTheRoster) {
  makeBoard("TWO");
  const std::string before = fileText(game() / "roster.json");
  const testing::ProgramRun run = league({"roster", "add", "THREE", kKeyThree, "--address=21:1/3"});
  EXPECT_EQ(run.status, 1) << testing::describe(run);
  EXPECT_NE(run.errors.find("this board's world TWO is not the league's hub (ONE)"), std::string::npos) << run.errors;
  EXPECT_EQ(fileText(game() / "roster.json"), before);
}

TEST_F(RosterCommand, AWriteThatFailsLeavesTheOldRosterWhole) {
  const std::string before = fileText(game() / "roster.json");
  const LeagueBoard board = *loadLeagueBoard(game());
  testing::FakeClock clock;
  std::ostringstream out;
  // Each change the write makes fails in turn, until one run makes them all.
  for (long step = 0;; ++step) {
    SCOPED_TRACE(step);
    testing::FaultyFileSystem faulty;
    SubstituteFileSystem substitute(faulty);
    faulty.failChange(step, ENOSPC);
    int code = -1;
    try {
      code = runRosterAdd(board, "THREE", kKeyThree, {.board = "Third Rail", .address = "21:1/3"}, clock, 0, out);
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), ENOSPC);
      // The old roster, or (when only the flush after the rename failed)
      // the new one whole; never a part of either.
      const std::string found = fileText(game() / "roster.json");
      if (found != before) {
        EXPECT_EQ(loadRoster(game() / "roster.json").worlds.size(), 3u);
        writeText(game() / "roster.json", before);
      }
      EXPECT_FALSE(std::filesystem::exists(game() / "roster.json.new"));
      continue;
    }
    EXPECT_EQ(code, 0);
    EXPECT_GT(step, 0);
    break;
  }
  EXPECT_EQ(loadRoster(game() / "roster.json").worlds.size(), 3u);
}

TEST_F(RosterCommand, AChangeWaitsForTheRostersLockAndGivesUpWithALine) {
  const LeagueBoard board = *loadLeagueBoard(game());
  testing::FakeClock clock;
  std::optional<RosterLock> held = RosterLock::wait(game() / "roster.json", clock, 0);
  ASSERT_TRUE(held);
  const std::string before = fileText(game() / "roster.json");
  std::ostringstream out;
  ::testing::internal::CaptureStderr();
  const int code = runRosterAdd(board, "THREE", kKeyThree, {.board = {}, .address = "21:1/3"}, clock, 3, out);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  // It looked once a second for three seconds, then said so.
  EXPECT_EQ(clock.delayedMs, 3000);
  EXPECT_NE(errors.find("roster.json.lock stayed locked for 3 seconds"), std::string::npos) << errors;
  EXPECT_EQ(fileText(game() / "roster.json"), before);
  held.reset();
  EXPECT_EQ(runRosterAdd(board, "THREE", kKeyThree, {.board = {}, .address = "21:1/3"}, clock, 3, out), 0);
}

}  // namespace
}  // namespace realm::league
