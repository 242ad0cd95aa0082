#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "crowd.hpp"
#include "play/shared_play.hpp"
#include "shared_game.hpp"
#include "support/fixture.hpp"
#include "visit_steps.hpp"

// Shared play in a crowd: callers on their own nodes over sockets play
// seeded commands at once, some killed or hung up at seeded moments and
// back again; afterwards the commits form one chain and the tax rates,
// stockpiles and messages they set or sent are all there exactly once.
// Then callers at the edges of the lock: idle inside a command, hanging up
// or waiting long for it.

namespace realm {
namespace {

using e2e::DoorVisit;
using e2e::kCommodityPrompt;
using e2e::kDomesticPrompt;
using e2e::kEconomyPrompt;
using e2e::kMainPrompt;
using e2e::runAdmin;
using e2e::savedWorld;
using e2e::writeDorinfo;

unsigned baseSeed(unsigned fallback) {
  const char* given = std::getenv("REALMHOLDS_CROWD_SEED");
  return given != nullptr && *given != '\0' ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : fallback;
}

void playCrowd(int callers, int commandsEach, unsigned seed) {
  e2e::Crowd crowd(callers, commandsEach, baseSeed(seed));
  SCOPED_TRACE(crowd.seeds() + " (REALMHOLDS_CROWD_SEED=N plays again from N)");
  crowd.run();
}

TEST(SharedCrowd, TwoCallersWithKillsKeepOneChainAndEveryCommittedCommand) { playCrowd(2, 40, 1000); }

TEST(SharedCrowd, FiveCallersWithKillsKeepOneChainAndEveryCommittedCommand) { playCrowd(5, 24, 2000); }

TEST(SharedCrowd, TwentyCallersWithKillsKeepOneChainAndEveryCommittedCommand) { playCrowd(20, 10, 3000); }

// A caller who stops typing inside a command holds the game's lock; the
// idle limit lets them go, the lock with them, and what the command had
// changed is not committed.
TEST(SharedCrowd, ACallerIdleInsideACommandIsLetGoAtTheIdleLimitAndTheOthersGoOn) {
  testing::TempDir game;
  ASSERT_TRUE(e2e::prepareSharedGame(game.path()));
  // The other first: the idle one's limit runs from its last key.
  DoorVisit other = e2e::startSocketNode(game.path(), 2);
  ASSERT_TRUE(e2e::reachDepartmentMenu(other.caller())) << other.describe();
  DoorVisit idle = e2e::startSocketNode(game.path(), 1, {"--idle=3"});
  ASSERT_TRUE(e2e::reachDepartmentMenu(idle.caller())) << idle.describe();
  const int nation = e2e::nationRuledBy(game.path(), "Mary Jones #1");
  ASSERT_NE(nation, 0);
  const double domestic = savedWorld(game.path()).nation(nation).domesticStockpile(1);

  // All agriculture to the trade stockpile, then silence at the next
  // commodity's question: the command has not ended.
  ASSERT_TRUE(idle.caller().type("E"));
  const e2e::VisitStep steps[] = {{kEconomyPrompt, "O"}, {kCommodityPrompt, "A"},
                                  {"Place how many in domestic stockpile? ", "0\r"}};
  for (const e2e::VisitStep& step : steps) {
    ASSERT_TRUE(idle.caller().waitFor(step.prompt)) << idle.describe();
    ASSERT_TRUE(idle.caller().type(step.keys));
  }
  ASSERT_TRUE(idle.caller().waitFor(kCommodityPrompt)) << idle.describe();

  ASSERT_TRUE(other.caller().type("S"));
  ASSERT_TRUE(other.caller().waitFor(kOthersActing)) << other.describe();
  ASSERT_TRUE(other.caller().waitFor(kDomesticPrompt)) << other.describe();
  EXPECT_TRUE(idle.end(testing::kStepMs).exitedWith(0)) << idle.describe();
  EXPECT_NE(idle.caller().plain().find("(*** Inactivity limit exceeded ***)"), std::string::npos) << idle.describe();

  ASSERT_TRUE(other.caller().type("Q"));
  ASSERT_TRUE(other.caller().waitFor(kMainPrompt)) << other.describe();
  ASSERT_TRUE(other.caller().type("Q"));
  ASSERT_TRUE(other.caller().waitFor("sure? ")) << other.describe();
  ASSERT_TRUE(other.caller().type("Y"));
  EXPECT_TRUE(other.end(testing::kStepMs).exitedWith(0)) << other.describe();

  const std::string log = e2e::fileText(game.path() / "REALMHLD.LOG");
  std::vector<std::string> idleLines;
  for (std::size_t start = 0, end; (end = log.find('\n', start)) != std::string::npos; start = end + 1)
    if (log.substr(start, end - start).find("  node 1  ") != std::string::npos)
      idleLines.push_back(log.substr(start, end - start));
  ASSERT_FALSE(idleLines.empty()) << log;
  // The ending, then the minutes: "idle limit" alone, nothing saved.
  EXPECT_NE(idleLines.back().find("  idle limit  "), std::string::npos) << log;
  EXPECT_EQ(savedWorld(game.path()).nation(nation).domesticStockpile(1), domestic);
}

// A caller who hangs up while waiting for the lock is gone while the
// holder still sits at its question (for minutes, at the shared limit),
// and the holder's command goes on.
TEST(SharedCrowd, ACallerWhoHangsUpWhileWaitingForTheLockIsGoneWhileTheHolderPlaysOn) {
  testing::TempDir game;
  ASSERT_TRUE(e2e::prepareSharedGame(game.path()));
  DoorVisit holding = e2e::startSocketNode(game.path(), 1);
  ASSERT_TRUE(e2e::reachDepartmentMenu(holding.caller())) << holding.describe();
  DoorVisit waiting = e2e::startSocketNode(game.path(), 2);
  ASSERT_TRUE(e2e::reachDepartmentMenu(waiting.caller())) << waiting.describe();
  ASSERT_TRUE(holding.caller().type("S"));
  ASSERT_TRUE(holding.caller().waitFor(kDomesticPrompt)) << holding.describe();
  ASSERT_TRUE(holding.caller().type("T"));
  ASSERT_TRUE(holding.caller().waitFor("Enter new rate:  ")) << holding.describe();

  ASSERT_TRUE(waiting.caller().type("S"));
  ASSERT_TRUE(waiting.caller().waitFor(kOthersActing)) << waiting.describe();
  waiting.caller().hangUp();
  EXPECT_TRUE(waiting.door().endWithin(testing::kStepMs).exitedWith(0)) << waiting.describe();

  ASSERT_TRUE(holding.caller().type("42\r"));
  ASSERT_TRUE(holding.caller().waitFor(kDomesticPrompt)) << holding.describe();
  ASSERT_TRUE(holding.caller().type("Q"));
  ASSERT_TRUE(holding.caller().waitFor(kMainPrompt)) << holding.describe();
  ASSERT_TRUE(holding.caller().type("Q"));
  ASSERT_TRUE(holding.caller().waitFor("sure? ")) << holding.describe();
  ASSERT_TRUE(holding.caller().type("Y"));
  EXPECT_TRUE(holding.end(testing::kStepMs).exitedWith(0)) << holding.describe();
  const int nation = e2e::nationRuledBy(game.path(), "Mary Jones #1");
  ASSERT_NE(nation, 0);
  EXPECT_EQ(savedWorld(game.path()).nation(nation).taxRate(), 42);
}

// A caller waits for the lock past their own inactivity warning, and
// presses a key as it tells them to: that keeps them, as it does at any
// other wait, and they get their command once the game is free.
// The caller's key began a command the game is busy with: however long the
// game makes them wait, they are not idle, and no warning asks them for a
// key nothing would read.
TEST(SharedCrowd, ACallerWaitingForTheLockLongerThanTheirIdleLimitIsNotLetGo) {
  testing::TempDir game;
  ASSERT_TRUE(e2e::prepareSharedGame(game.path()));
  DoorVisit waiting = e2e::startSocketNode(game.path(), 2, {"--idle=4"});
  ASSERT_TRUE(e2e::reachDepartmentMenu(waiting.caller())) << waiting.describe();
  DoorVisit holding = e2e::startSocketNode(game.path(), 1, {"--idle=10"});
  ASSERT_TRUE(e2e::reachDepartmentMenu(holding.caller())) << holding.describe();
  // The holder stops at a question inside a command.
  ASSERT_TRUE(holding.caller().type("S"));
  ASSERT_TRUE(holding.caller().waitFor(kDomesticPrompt)) << holding.describe();
  ASSERT_TRUE(holding.caller().type("T"));
  ASSERT_TRUE(holding.caller().waitFor("Enter new rate:  ")) << holding.describe();

  ASSERT_TRUE(waiting.caller().type("S"));
  ASSERT_TRUE(waiting.caller().waitFor(kOthersActing)) << waiting.describe();
  // The holder is let go at its limit of 10 s, the waiter's of 4 s long past.
  ASSERT_TRUE(waiting.caller().waitFor(kDomesticPrompt, 20000)) << waiting.describe();
  EXPECT_EQ(waiting.caller().plain().find("Inactivity limit exceeded"), std::string::npos) << waiting.describe();
  EXPECT_EQ(waiting.caller().plain().find("press a key within"), std::string::npos) << waiting.describe();
  EXPECT_TRUE(holding.end(testing::kStepMs).exitedWith(0)) << holding.describe();
  ASSERT_TRUE(waiting.caller().type("Q"));
  ASSERT_TRUE(waiting.caller().waitFor(kMainPrompt)) << waiting.describe();
  ASSERT_TRUE(waiting.caller().type("Q"));
  ASSERT_TRUE(waiting.caller().waitFor("sure? ")) << waiting.describe();
  ASSERT_TRUE(waiting.caller().type("Y"));
  EXPECT_TRUE(waiting.end(testing::kStepMs).exitedWith(0)) << waiting.describe();
}

}  // namespace
}  // namespace realm
