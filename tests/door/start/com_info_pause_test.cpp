#include <gtest/gtest.h>

#include "door/common/local_teletype.hpp"
#include "door/start/door_start.hpp"
#include "support/fakes.hpp"

namespace realm {
namespace {

// The com information panel pauses for the sysop to read it, and only
// when the local screen is shown to someone.
TEST(ComInfoPause, OneSecondWhenTheLocalScreenIsWatchedNoneWhenItIsNot) {
  struct Case {
    const char* name;
    bool watched;
    long long pausedMs;
  };
  const Case cases[] = {
      {"a sysop watches the local screen", true, 1000},
      {"the screen is kept in memory only", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalScreen screen;
    std::string mirrored;
    LocalTeletype local(screen, {},
                        c.watched ? LocalTeletype::Mirror([&](std::string_view text) { mirrored += text; })
                                  : LocalTeletype::Mirror());
    testing::FakeClock clock;
    DoorCaller caller;
    caller.firstName = "ANN";
    caller.lastName = "LEE";
    showComInfo(caller, local, clock);
    EXPECT_EQ(clock.delayedMs, c.pausedMs);
    // The panel is written either way.
    EXPECT_EQ(screen.rowText(2).substr(0, 20), "Com port information");
  }
}

}  // namespace
}  // namespace realm
