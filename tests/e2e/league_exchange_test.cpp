// Four boards of a league, the first the hub's, exchange their worlds over
// binkd on loopback: a month on each world, send, polls, hub, polls, toss;
// then every board knows all four worlds, and a letter written on the
// second board is read once on the third. A member off line for seven
// months catches up in order.

#include <gtest/gtest.h>

#include "league/league_state.hpp"
#include "league_boards.hpp"
#include "world/game_commit.hpp"

namespace realm {
namespace {

using e2e::LeagueBoards;

// Every board's new month goes out, through the hub, to every other board.
void exchange(LeagueBoards& boards) {
  for (std::size_t i = 0; i < boards.size(); ++i) boards.leagueOk(i, {"send"});
  for (std::size_t i = 1; i < boards.size(); ++i) boards.poll(i);
  boards.leagueOk(0, {"hub"});
  for (std::size_t i = 1; i < boards.size(); ++i) boards.poll(i);
  for (std::size_t i = 0; i < boards.size(); ++i) boards.leagueOk(i, {"toss"});
}

league::LeagueState stateOf(LeagueBoards& boards, std::size_t i) {
  return league::parseLeagueState(e2e::fileText(boards.node(i).game() / kLeagueStateFile), "LEAGUE.DAT");
}

TEST(LeagueExchange, FourBoardsOverBinkdKnowEveryWorldAndALetterIsReadOnce) {
  if (!testing::programFound("binkd")) GTEST_SKIP() << "binkd is not installed";
  LeagueBoards boards(4);
  for (std::size_t i = 0; i < boards.size(); ++i) boards.playMonth(i);
  exchange(boards);

  for (std::size_t i = 0; i < boards.size(); ++i) {
    SCOPED_TRACE(boards.node(i).tag);
    const testing::ProgramRun status = boards.league(i, {"status"});
    ASSERT_EQ(status.status, 0) << testing::describe(status);
    for (const char* board : e2e::kBoards) {
      const std::size_t at = status.output.find(board);
      ASSERT_NE(at, std::string::npos) << status.output;
      // A report came: the world's game date and the day it was made.
      EXPECT_EQ(status.output.find("no report yet"), std::string::npos) << status.output;
    }
    // The standings and their whole table, then each other world's news.
    const std::string seen = boards.visit(i, {{"", "L"}, {"League command [H,P,Q,S,T,W,?] ", "T"},
                                              {"League command [H,P,Q,S,T,W,?] ", "S"},
                                              {"See the whole table? ", "Y"},
                                              {"League command [H,P,Q,S,T,W,?] ", "P"},
                                              {"Which world's news (0 aborts)? ", "1\r"},
                                              {"League command [H,P,Q,S,T,W,?] ", "P"},
                                              {"Which world's news (0 aborts)? ", "2\r"},
                                              {"League command [H,P,Q,S,T,W,?] ", "P"},
                                              {"Which world's news (0 aborts)? ", "3\r"},
                                              {"League command [H,P,Q,S,T,W,?] ", "Q"}});
    for (const char* board : e2e::kBoards) EXPECT_NE(seen.find(board), std::string::npos) << seen;
    EXPECT_NE(seen.find("Department [A,D,E,H,I,L,M,N,P,Q,S,W,?] "), std::string::npos);
    // The standings rank all eighty nations; the press has each other board.
    EXPECT_NE(seen.find("80 nations on 4 worlds (4 reported)"), std::string::npos) << seen;
    EXPECT_NE(seen.find("\n   80 "), std::string::npos) << seen;
    for (std::size_t other = 0; other < boards.size(); ++other) {
      if (other == i) continue;
      EXPECT_NE(seen.find(std::string("** ") + e2e::kBoards[other] + ", FEB 2000 **"), std::string::npos) << seen;
    }
  }

  // The bulletins and the world page carry the top of the league.
  const std::filesystem::path bulletins = boards.node(0).root / "bulletins";
  const testing::ProgramRun written = testing::runProgram(
      {e2e::kDoorProgram, "--bulletins=" + bulletins.string()}, {}, testing::kStepMs, boards.node(0).game());
  ASSERT_EQ(written.status, 0) << testing::describe(written);
  const std::string status = e2e::fileText(bulletins / "REALMST.TXT");
  const std::string page = e2e::fileText(bulletins / "realmholds.html");
  EXPECT_NE(status.find("League ATLAS: The Atlas League"), std::string::npos) << status;
  EXPECT_NE(page.find("<h2>The league</h2>"), std::string::npos);
  EXPECT_NE(status.find("80 nations on 4 worlds (4 reported), "), std::string::npos) << status;
  EXPECT_NE(page.find("80 nations on 4 worlds (4 reported), "), std::string::npos);

  // Board 2's ruler writes to board 3's (the second board listed on board 2).
  const int addressee = boards.callersNation(2);
  ASSERT_GE(addressee, 1);
  const std::string nationKeys = std::to_string(addressee) + "\r";
  boards.visit(1, {{"", "L"},
                   {"League command [H,P,Q,S,T,W,?] ", "W"},
                   {"Which board (0 aborts)? ", "2\r"},
                   {"Which nation (0 aborts)? ", nationKeys.c_str()},
                   {"RETURN to abort):", "Shall we trade grain across the wire?\r"},
                   {"Letter sent to Third Rail.", ""},
                   {"League command [H,P,Q,S,T,W,?] ", "Q"}});
  boards.leagueOk(1, {"send"});
  boards.poll(1);
  boards.leagueOk(0, {"hub"});
  for (std::size_t i = 1; i < boards.size(); ++i) boards.poll(i);
  for (std::size_t i = 0; i < boards.size(); ++i) boards.leagueOk(i, {"toss"});
  const std::string first = boards.visit(2);
  EXPECT_NE(first.find("of Second Sight: Shall we trade grain across the wire?"), std::string::npos) << first;
  const std::string second = boards.visit(2);
  EXPECT_EQ(second.find("Shall we trade grain"), std::string::npos) << second;
  // Nobody else got it.
  for (std::size_t i : {0u, 1u, 3u}) EXPECT_EQ(boards.visit(i).find("Shall we trade grain"), std::string::npos);
}

TEST(LeagueExchange, AMemberOffLineForSevenMonthsCatchesUpInOrder) {
  if (!testing::programFound("binkd")) GTEST_SKIP() << "binkd is not installed";
  LeagueBoards boards(3);
  for (std::size_t i = 0; i < boards.size(); ++i) boards.playMonth(i);
  exchange(boards);
  // Board 3 is off line while board 2 plays seven months and sends each.
  for (int month = 0; month < 7; ++month) {
    boards.playMonth(1);
    boards.playMonth(2);
    boards.leagueOk(1, {"send"});
    boards.leagueOk(2, {"send"});
    boards.poll(1);
    boards.leagueOk(0, {"hub"});
  }
  EXPECT_EQ(stateOf(boards, 2).worlds.at("TWO").sequence, 1);
  boards.poll(2);
  boards.leagueOk(0, {"hub"});
  boards.poll(1);
  for (std::size_t i = 0; i < boards.size(); ++i) boards.leagueOk(i, {"toss"});
  // Every one of board 2's packets applied on board 3, the last report its
  // latest month; and board 3's seven months reached board 2.
  const league::LeagueState third = stateOf(boards, 2);
  EXPECT_EQ(third.worlds.at("TWO").sequence, 8);
  EXPECT_EQ(third.worlds.at("TWO").reportText, stateOf(boards, 1).worlds.at("TWO").reportText);
  EXPECT_EQ(stateOf(boards, 1).worlds.at("THREE").sequence, 8);
  EXPECT_EQ(stateOf(boards, 0).worlds.at("THREE").sequence, 8);
  EXPECT_NE(boards.node(2).log().find("toss: applied 7 packet(s)"), std::string::npos) << boards.node(2).log();
}

}  // namespace
}  // namespace realm
