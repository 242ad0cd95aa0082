#include <gtest/gtest.h>

#include "support/fixture.hpp"
#include "visit_steps.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

// Nation 1's posture toward nation 2 as the game files hold it.
char savedPosture(const std::filesystem::path& game) {
  GameState saved;
  saved.directory = game;
  loadWorld(saved, nullptr);
  return saved.nation(1).relation(2);
}

// A caller takes nation 1, turns hostile toward nation 2 and hangs up: at
// the diplomacy menu the turn is kept; half-way through the next change of
// posture it is not, as a visit cut off inside a command never saves.
TEST(DroppedVisit, MendedAHangUpAtAMenuKeepsTheWorkAndOneInsideACommandDoesNot) {
  struct Row {
    const char* what;
    const char* lastKeys;    // typed after the hostile turn, before the hang-up
    const char* lastPrompt;  // shown then
    bool kept;
    const char* logged;  // how the visit log says it ended
  };
  const Row kRows[] = {
      {"at the diplomacy menu", "", "", true, "  carrier lost, saved at the menu  0 min\n"},
      {"at the department menu", "Q", "Department [A,D,E,H,I,M,N,P,Q,S,W,?] ", true,
       "  carrier lost, saved at the menu  0 min\n"},
      {"at the next change's question", "D", "Change diplomatic relations with ", false, "  carrier lost  0 min\n"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    testing::TempDir game;
    e2e::prepareGame(game.path());
    e2e::DoorVisit visit = e2e::startDoor(game.path());
    e2e::Connection& caller = visit.caller();
    ASSERT_TRUE(e2e::reachDepartmentMenu(caller)) << visit.describe();
    const char before = savedPosture(game.path());  // the early save after admission
    ASSERT_NE(before, 'H');
    caller.type("D");
    ASSERT_TRUE(caller.waitFor("Diplomacy command [A,C,D,H,L,M,Q,S,V,?] ")) << visit.describe();
    caller.type("D");
    ASSERT_TRUE(caller.waitFor("Change diplomatic relations with ")) << visit.describe();
    caller.type("2\r");
    ASSERT_TRUE(caller.waitFor("[A,F,H,N,Q,W,?] ")) << visit.describe();
    caller.type("H");
    ASSERT_TRUE(caller.waitFor("Diplomacy command [A,C,D,H,L,M,Q,S,V,?] ")) << visit.describe();
    if (*row.lastKeys) {
      caller.type(row.lastKeys);
      ASSERT_TRUE(caller.waitFor(row.lastPrompt)) << visit.describe();
    }
    caller.hangUp();
    const e2e::ChildEnd end = visit.end(10000);
    EXPECT_TRUE(end.ended) << visit.describe();
    EXPECT_EQ(end.status(), 0) << visit.describe();
    EXPECT_EQ(savedPosture(game.path()), row.kept ? 'H' : before);
    const std::string log = e2e::fileText(game.path() / "REALMHLD.LOG");
    EXPECT_TRUE(log.ends_with(row.logged)) << log;
    EXPECT_NE(log.find("  MARY JONES  nation "), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace realm
