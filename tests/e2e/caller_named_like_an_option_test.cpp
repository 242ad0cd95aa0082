// QuickBBS hands the caller to the door as command-line parameters, the
// caller's names among them: a caller who named themselves after one of
// the door's options plays under that name, and the option does nothing.

#include <gtest/gtest.h>

#include <regex>

#include "console/caller_identity.hpp"
#include "support/fixture.hpp"
#include "visit_steps.hpp"

namespace realm {
namespace {

// prepareGame's game directory, set up for BBS type 3.
void prepareQuickBbsGame(const std::filesystem::path& dir) {
  e2e::prepareGame(dir);
  const std::string config = e2e::fileText(dir / "Config.dor");
  e2e::writeFile(dir / "Config.dor", std::regex_replace(config, std::regex("7 Rbbs-pc 16.1"), "3 QBBS"));
}

TEST(CallerNamedLikeAnOption, PlaysUnderThatNameAndTheOptionDoesNothing) {
  testing::TempDir game;
  testing::TempDir start;  // where the BBS starts the door, and where "out" would be written
  prepareQuickBbsGame(game.path());
  const std::string firstName = "--bulletins=out";
  e2e::DoorVisit visit(testing::CallerLine::pipes(),
                       {.arguments = {e2e::kDoorProgram, "--game=" + game.path().string(), "38400", "60", "x",
                                      firstName, "Smith", "1"},
                        .directory = start.path()});
  ASSERT_TRUE(visit.started());
  ASSERT_TRUE(e2e::reachDepartmentMenu(visit.caller())) << visit.describe();
  ASSERT_TRUE(visit.caller().type("QY"));
  const e2e::ChildEnd end = visit.end(e2e::kStepMs);
  EXPECT_TRUE(end.exitedWith(0)) << visit.describe();

  // No bulletins were written, here or in the game directory.
  EXPECT_FALSE(std::filesystem::exists(start.path() / "out"));
  EXPECT_FALSE(std::filesystem::exists(game.path() / "out"));
  EXPECT_TRUE(std::filesystem::is_empty(start.path()));
  // The caller rules a nation under the name as the BBS gave it.
  EXPECT_NE(e2e::nationRuledBy(game.path(), callerIdentity(displayName(firstName, "Smith"))), 0);
  EXPECT_NE(e2e::nationRuledBy(game.path(), "--bulletins=out Smith #1"), 0);
  EXPECT_EQ(visit.door().errors(), "");
}

}  // namespace
}  // namespace realm
