#include <gtest/gtest.h>

#include <vector>

#include "door/door_rig.hpp"
#include "door/terminal/caller_output.hpp"
#include "door/terminal/key_input.hpp"
#include "door/terminal/key_wait.hpp"
#include "door/terminal/terminal_texts.hpp"
#include "door/terminal/time_limit.hpp"

namespace realm {
namespace {

using testing::DoorRig;
using testing::exitCode;

// The key wait made from the parts before it alone, as the terminal makes
// it: no desk, no terminal around it (the rig's own is left alone).
struct WaitAlone {
  DoorRig rig;
  DoorDevices devices{rig.lineHolder, rig.keyboard, rig.screen, rig.ansi, rig.clock, rig.wait, rig.shell, {}, {}, {},
                      rig.dir.path(), true};
  CallerOutput output{rig.caller, rig.config, devices};
  KeyInput input{rig.caller, devices};
  TimeLimit time{rig.caller, rig.config, devices, output};
  KeyWait wait{rig.caller, rig.config, devices, input, output, time};
};

TEST(KeyWait, AHotKeyGoesToTheActionItIsCalledWithAndTheWaitGoesOn) {
  WaitAlone parts;
  parts.rig.keyboard.extended(46);  // Alt-C
  parts.rig.keyboard.extended(72);  // up arrow
  parts.rig.keyboard.type("x");
  std::vector<HotKey> seen;
  EXPECT_EQ(parts.wait.waitKey([&](HotKey key) { seen.push_back(key); }), 'x');
  EXPECT_EQ(seen, (std::vector<HotKey>{HotKey::kChat, HotKey::kTimeUp}));
  EXPECT_FALSE(parts.wait.lastKeyRemote());
}

TEST(KeyWait, ALostCarrierEndsTheVisitFromTheWaitItself) {
  WaitAlone parts;
  parts.rig.line.carrier = false;
  EXPECT_EQ(exitCode([&] { parts.wait.waitKey([](HotKey) { FAIL() << "no hot key was typed"; }); }), 0);
  bool shown = false;
  for (int row = 1; row <= LocalScreen::kRows; ++row) shown = shown || parts.rig.row(row) == kCarrierDropped;
  EXPECT_TRUE(shown);
  EXPECT_EQ(parts.rig.line.all(), "");  // nothing for a caller who has gone
}

}  // namespace
}  // namespace realm
