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

// The name of the nation Mary Jones rules in the saved world; "" for none.
std::string nameOfMarysNation(const std::filesystem::path& dir) {
  const int ruled = e2e::nationRuledBy(dir, "Mary Jones #1");
  if (ruled == 0) return "";
  GameState saved;
  saved.directory = dir;
  loadWorld(saved);
  return saved.nation(ruled).nationName();
}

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
  EXPECT_EQ(nameOfMarysNation(game.path()), "Caf\x82!");
  EXPECT_EQ(door.errors(), "");
}

// A BBS that converts the door's output for a UTF-8 caller but hands over
// the caller's bytes raw (--utf8=input): the door writes code page 437, and
// reads UTF-8 where it spells a PC character and code page 437 otherwise,
// so both kinds of caller type accents right.
TEST(Utf8Caller, WithUtf8InputBothKindsOfCallerNameTheirNationCafe) {
  struct Row {
    const char* what;
    std::string typed;   // the new name and Enter
    std::string stored;  // in code page 437
  };
  const Row kRows[] = {
      {"a UTF-8 caller", "Caf\xc3\xa9!\r", "Caf\x82!"},
      {"a code page 437 caller", "Caf\x82!\r", "Caf\x82!"},
      // C9 82 is good UTF-8, but for no PC character: the bytes are the keys
      {"a code page 437 caller's box corner, a UTF-8 lead byte", "Caf\xc9\x82!\r", "Caf\xc9\x82!"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    testing::TempDir game;
    e2e::prepareGame(game.path());
    CallerLine line = CallerLine::socketPair(3);
    testing::Child door =
        line.start({.arguments = {e2e::kDoorProgram, "--utf8=input", "--line=fd:3", "1"}, .directory = game.path()});
    Connection& caller = line.caller;
    ASSERT_TRUE(caller.waitFor("(-*-)")) << caller.plain() << "\n" << door.describe();
    ASSERT_TRUE(caller.type("x"));
    ASSERT_TRUE(caller.waitFor("Do you wish to take control of it? ")) << caller.plain();
    ASSERT_TRUE(caller.type("Y"));
    ASSERT_TRUE(caller.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ")) << caller.plain();
    ASSERT_TRUE(caller.type("DC"));
    ASSERT_TRUE(caller.waitFor(":  ")) << caller.plain();
    ASSERT_TRUE(caller.type(row.typed));
    ASSERT_TRUE(caller.waitFor("Is this what you want? ")) << caller.plain();
    ASSERT_TRUE(caller.type("YQQY"));
    ASSERT_TRUE(caller.waitFor("* * * Saving * * *")) << caller.plain();
    EXPECT_EQ(door.endWithin(10000).status(), 0) << door.describe();

    // The echo and the screens stay in code page 437.
    EXPECT_NE(caller.bytes().find("New name will be " + row.stored), std::string::npos) << caller.plain();
    EXPECT_EQ(caller.bytes().find("\xc3\xa9"), std::string::npos);
    EXPECT_EQ(nameOfMarysNation(game.path()), row.stored);
  }
}

}  // namespace
}  // namespace realm
