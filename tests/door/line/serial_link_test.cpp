/*
 * Checks SerialLink by what it does to a FakeLine and what it reports through its text callback. A
 * LinkRig ties the three together, and openLine() comes first wherever the line is to be closed,
 * suspended or resumed. Order matters in the expected lists: a flush comes before each close, and
 * the speed follows each open, with the CTS setting after it if one was given.
 */
#include "door/line/serial_link.hpp"

#include <gtest/gtest.h>

#include "door/door_rig.hpp"

namespace realm {
namespace {

using testing::FakeLine;

// Members are built in order and destroyed in reverse, so the line and the message list outlive
// the link that refers to them. The lambda holds `this`, so a copied rig would still write to the
// first one's list.
struct LinkRig {
  FakeLine line;
  std::vector<std::string> local;
  SerialLink link{&line, [this](std::string_view text) { local.emplace_back(text); }};
};

TEST(SerialLink, OpeningSaysWhetherTheLineAnsweredAndSetsTheSpeedEitherWay) {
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
    rig.link.openLine(2400);
    EXPECT_EQ(rig.local, std::vector<std::string>{c.message});
    // The row whose open fails expects "speed 2400" too; only the message and fossilActive()
    // differ.
    EXPECT_EQ(rig.line.calls, (std::vector<std::string>{"open", "speed 2400"}));
    EXPECT_EQ(rig.link.fossilActive(), c.active);
  }
}

TEST(SerialLink, ClosingFlushesBeforeItSaysSoAndHappensOnce) {
  LinkRig rig;
  rig.link.openLine(9600);
  rig.line.send("last words");
  // Forgets "open" and "speed 9600", leaving only the calls that closing makes.
  rig.line.calls.clear();
  rig.link.closeFossil();
  rig.link.closeFossil();
  EXPECT_EQ(rig.line.sent, "last words");
  EXPECT_EQ(rig.line.calls, (std::vector<std::string>{"flush", "close"}));
  EXPECT_EQ(rig.local.back(), "De-initializing fossil.");
  EXPECT_EQ(rig.local.size(), 2u);
}

TEST(SerialLink, ALineNeverOpenedIsNotClosed) {
  LinkRig rig;
  rig.line.openSucceeds = false;
  rig.link.openLine(2400);
  rig.line.calls.clear();
  rig.link.suspendFossil();
  rig.link.closeFossil();
  // After a refused open neither suspending nor closing may reach the line, not even with a flush;
  // the single message below is the opening's.
  EXPECT_TRUE(rig.line.calls.empty());
  EXPECT_EQ(rig.local.size(), 1u);
}

TEST(SerialLink, TheShellSuspendsAndResumesAtTheSameSpeed) {
  LinkRig rig;
  rig.link.openLine(1200);
  rig.line.calls.clear();
  rig.link.suspendFossil();
  EXPECT_FALSE(rig.link.fossilActive());
  rig.link.resumeFossil();
  EXPECT_TRUE(rig.link.fossilActive());
  // The link has to keep the 1200 itself, as resumeFossil() takes no argument.
  EXPECT_EQ(rig.line.calls, (std::vector<std::string>{"flush", "close", "open", "speed 1200"}));
}

TEST(SerialLink, TheCtsChoiceGoesToTheLineAtEveryOpeningOnceGiven) {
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
    if (c.cts) rig.link.setHardwareFlowControl(*c.cts);
    rig.link.openLine(9600);
    EXPECT_EQ(rig.line.calls, c.atOpening);
    // The shell gives the line up; taking it again sets the same again.
    rig.line.calls.clear();
    rig.link.suspendFossil();
    rig.link.resumeFossil();
    // A resume repeats the whole opening, so the expected list is the suspend's two calls followed
    // by the row's own.
    std::vector<std::string> again{"flush", "close"};
    again.insert(again.end(), c.atOpening.begin(), c.atOpening.end());
    EXPECT_EQ(rig.line.calls, again);
  }
}

}  // namespace
}  // namespace realm
