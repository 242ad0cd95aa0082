/*
 * Runs a LineHolder over a FakeLine and compares two records: the calls that reach the line, in
 * order, and the messages handed to the local callback. Each test builds its own LinkRig and opens
 * the line through the holder first, since closing, lending and taking back all depend on how that
 * opening went. Where only later steps matter, the line's record is cleared after the opening.
 */
#include "door/line/line_holder.hpp"

#include <gtest/gtest.h>

#include "door/door_rig.hpp"

namespace realm {
namespace {

using testing::FakeLine;

// The holder keeps a pointer to `line` and a lambda that captures `this`, so both must be declared
// before it and a rig must stay where it was built.
struct LinkRig {
  FakeLine line;
  std::vector<std::string> local;
  LineHolder lineHolder{&line, [this](std::string_view text) { local.emplace_back(text); }};
};

TEST(LineHolder, OpeningSaysWhetherTheLineAnsweredAndSetsTheSpeedEitherWay) {
  struct Case {
    bool answers;
    const char* message;
    bool active;
  } cases[] = {
      {true, "Fossil initialized, setting baud rate.", true},
      {false, "Somebody stole the Fossil driver! Switching to BIOS comm.", false},
  };
  for (const Case& c : cases) {
    LinkRig rig;
    rig.line.openSucceeds = c.answers;
    rig.lineHolder.openLine(2400);
    EXPECT_EQ(rig.local, std::vector<std::string>{c.message});
    // Both rows expect the same calls: a failed open is still followed by the speed, though
    // lineOpen() then reports false.
    EXPECT_EQ(rig.line.calls, (std::vector<std::string>{"open", "speed 2400"}));
    EXPECT_EQ(rig.lineHolder.lineOpen(), c.active);
  }
}

TEST(LineHolder, ClosingFlushesBeforeItSaysSoAndHappensOnce) {
  LinkRig rig;
  rig.lineHolder.openLine(9600);
  rig.line.send("last words");
  rig.line.calls.clear();
  rig.lineHolder.closeLine();
  rig.lineHolder.closeLine();
  EXPECT_EQ(rig.line.sent, "last words");
  // One pair for two closeLine() calls: the second finds the line already given up.
  EXPECT_EQ(rig.line.calls, (std::vector<std::string>{"flush", "close"}));
  EXPECT_EQ(rig.local.back(), "De-initializing fossil.");
  // One message from the opening and one from the first close; the second close adds none.
  EXPECT_EQ(rig.local.size(), 2u);
}

TEST(LineHolder, ALineNeverOpenedIsNotClosed) {
  LinkRig rig;
  rig.line.openSucceeds = false;
  rig.lineHolder.openLine(2400);
  rig.line.calls.clear();
  rig.lineHolder.lendLineToShell();
  rig.lineHolder.closeLine();
  EXPECT_TRUE(rig.line.calls.empty());
  EXPECT_EQ(rig.local.size(), 1u);
}

TEST(LineHolder, TheShellSuspendsAndResumesAtTheSameSpeed) {
  LinkRig rig;
  rig.lineHolder.openLine(1200);
  rig.line.calls.clear();
  rig.lineHolder.lendLineToShell();
  EXPECT_FALSE(rig.lineHolder.lineOpen());
  rig.lineHolder.takeLineBack();
  EXPECT_TRUE(rig.lineHolder.lineOpen());
  // takeLineBack() gets no speed, so the 1200 must have been remembered from openLine().
  EXPECT_EQ(rig.line.calls, (std::vector<std::string>{"flush", "close", "open", "speed 1200"}));
}

TEST(LineHolder, TheCtsChoiceGoesToTheLineAtEveryOpeningOnceGiven) {
  struct Case {
    std::optional<bool> cts;  // Config.dor's CTS line; none: not given
    std::vector<std::string> atOpening;
  } cases[] = {
      {true, {"open", "speed 9600", "cts on"}},
      {false, {"open", "speed 9600", "cts off"}},
      {std::nullopt, {"open", "speed 9600"}},  // the line keeps what the system set
  };
  for (const Case& c : cases) {
    LinkRig rig;
    // The choice is given before the opening, whose calls must already show it; the empty row
    // never calls the setter.
    if (c.cts) rig.lineHolder.setHardwareFlowControl(*c.cts);
    rig.lineHolder.openLine(9600);
    EXPECT_EQ(rig.line.calls, c.atOpening);
    // The shell gives the line up; taking it again sets the same again.
    rig.line.calls.clear();
    rig.lineHolder.lendLineToShell();
    rig.lineHolder.takeLineBack();
    // For the first row this makes flush, close, open, speed 9600, cts on.
    std::vector<std::string> again{"flush", "close"};
    again.insert(again.end(), c.atOpening.begin(), c.atOpening.end());
    EXPECT_EQ(rig.line.calls, again);
  }
}

}  // namespace
}  // namespace realm
