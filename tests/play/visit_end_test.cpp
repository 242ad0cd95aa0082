#include "play/visit_end.hpp"

#include <gtest/gtest.h>

#include "play/visit.hpp"
#include "support/fixture.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

// The keys of a visit that takes nation 1 and turns hostile toward nation 2
// in the diplomacy department, back at its menu afterwards.
constexpr const char* kHostileTowardTwo = "xydd2\rh";

// Plays `keys` and lets the visit be cut off at the next key wait, as the
// door kit cuts it off when the caller's line drops or a limit passes.
void playUntilCutOff(testing::TestGame& t, const std::string& keys) {
  t.terminal.type(keys);
  EXPECT_THROW(runVisit(t.game), testing::ScriptExhausted);
}

char savedPosture(testing::TestGame& t) {
  GameState saved;
  saved.directory = t.state.directory;
  loadWorld(saved, nullptr);
  return saved.nation(1).relation(2);
}

TEST(VisitEnd, MendedCutOffAtAMenuTheWorkIsSavedOnceAsQWouldSaveIt) {
  struct Row {
    const char* what;
    std::string moreKeys;  // after the hostile turn
  };
  const Row kRows[] = {
      {"at the diplomacy menu", ""},
      {"at the department menu", "q"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    testing::TestGame t{0};
    playUntilCutOff(t, kHostileTowardTwo + row.moreKeys);
    ASSERT_TRUE(t.game.betweenCommands);
    EXPECT_TRUE(saveVisitEndedBetweenCommands(t.game, true));
    EXPECT_EQ(savedPosture(t), 'H');
    // After the prompt the door kit's own closing lines stand (the time
    // limit's, say); here the script's end left the prompt itself.
    EXPECT_EQ(t.terminal.lines().back(), "");
    EXPECT_TRUE(t.terminal.lines()[t.terminal.lines().size() - 2].ends_with("] * * * Saving * * *"));
    // Never twice.
    EXPECT_FALSE(t.game.betweenCommands);
    EXPECT_FALSE(saveVisitEndedBetweenCommands(t.game, true));
  }
}

TEST(VisitEnd, ACallerWhoHasGoneIsNotToldOfTheSave) {
  testing::TestGame t{0};
  playUntilCutOff(t, kHostileTowardTwo);
  t.terminal.clearRecord();
  EXPECT_TRUE(saveVisitEndedBetweenCommands(t.game, false));
  EXPECT_EQ(t.terminal.output, "");
  EXPECT_EQ(savedPosture(t), 'H');
}

TEST(VisitEnd, CutOffInsideACommandNothingIsSaved) {
  // The second change of posture waits at its "what nation?" question.
  testing::TestGame t{0};
  playUntilCutOff(t, std::string(kHostileTowardTwo) + "d");
  EXPECT_FALSE(t.game.betweenCommands);
  EXPECT_FALSE(saveVisitEndedBetweenCommands(t.game, true));
  EXPECT_NE(savedPosture(t), 'H');  // as the early save after admission left it
}

}  // namespace
}  // namespace realm
