// A caller whose terminal speaks UTF-8, on a real line: what it types is
// decoded into the PC's characters and stored as the game files store them,
// in code page 437.

#include <gtest/gtest.h>

#include "game_directory.hpp"
#include "support/fixture.hpp"
#include "world/game_state.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

using e2e::CallerLine;
using e2e::Connection;

TEST(Utf8Caller, AnAccentedNationNameIsStoredInCodePage437) {
  testing::TempDir game;
  e2e::prepareGame(game.path());
  CallerLine line = CallerLine::socketPair(3);
  testing::Child door =
      line.start({.arguments = {e2e::kDoorProgram, "--utf8", "--line=fd:3", "1"}, .directory = game.path()});
  Connection& caller = line.caller;
  ASSERT_TRUE(door.started());

  ASSERT_TRUE(caller.waitFor("(-*-)")) << caller.plain() << "\n" << door.describe();
  caller.type("x");
  ASSERT_TRUE(caller.waitFor("Do you wish to take control of it? ")) << caller.plain();
  caller.type("Y");
  ASSERT_TRUE(caller.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ")) << caller.plain();
  caller.type("D");
  ASSERT_TRUE(caller.waitFor("Diplomacy command [A,C,D,H,L,M,Q,S,V,?] ")) << caller.plain();
  caller.type("C");
  ASSERT_TRUE(caller.waitFor(":  ")) << caller.plain();
  // "é" cut in two: its first byte arrives alone and waits for the second.
  caller.type("Caf\xc3");
  ASSERT_TRUE(caller.waitFor("Caf")) << caller.plain();
  // Then an emoji (no PC form: ignored), a first byte that the "!" after it
  // breaks (dropped), and Enter.
  caller.type("\xa9\xf0\x9f\x98\x80\xc3!\r");
  ASSERT_TRUE(caller.waitFor("New name will be Caf\u00e9!")) << caller.plain();
  ASSERT_TRUE(caller.waitFor("Is this what you want? ")) << caller.plain();
  caller.type("Y");
  ASSERT_TRUE(caller.waitFor("Diplomacy command [A,C,D,H,L,M,Q,S,V,?] ")) << caller.plain();
  caller.type("Q");
  ASSERT_TRUE(caller.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ")) << caller.plain();
  caller.type("Q");
  ASSERT_TRUE(caller.waitFor("Are you sure? ")) << caller.plain();
  caller.type("Y");
  ASSERT_TRUE(caller.waitFor("* * * Saving * * *")) << caller.plain();
  EXPECT_EQ(door.endWithin(10000).status(), 0) << door.describe();

  // The echo went back as UTF-8, the line ended by Enter.
  EXPECT_NE(caller.bytes().find("Caf\xc3\xa9!\r"), std::string::npos);
  GameState saved;
  saved.directory = game.path();
  loadWorld(saved);
  int ruled = 0;
  for (int n = 1; n <= kNations; ++n)
    if (saved.nation(n).leaderName() == "Mary Jones #1") ruled = n;
  ASSERT_NE(ruled, 0);
  EXPECT_EQ(saved.nation(ruled).nationName(), "Caf\x82!");
  EXPECT_EQ(door.errors(), "");
}

}  // namespace
}  // namespace realm
