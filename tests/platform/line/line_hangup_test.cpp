// A hang-up signal during a stalled write, in a program of its own: once
// raised, the signal counts for every line of the process.
#include <gtest/gtest.h>

#include <csignal>

#include "line_peers.hpp"
#include "platform/signals/hangup_signal.hpp"
#include "platform/line/line.hpp"

namespace realm {
namespace {

TEST(StalledOutput, AHangUpSignalEndsTheWaitAtOnce) {
  installHangupSignals();
  SocketPair pair;
  auto line = makeDescriptorLine(pair.door, OutputWaits{5, 300000, 5000});
  ASSERT_TRUE(line->open());
  fillUp(pair.door);
  int checks = 0;
  // The signal arrives while output waits; the stall check itself would
  // wait on for ever.
  line->setStallCheck([&](long long) {
    if (++checks == 1) std::raise(SIGHUP);
    return false;
  });
  line->send("more");
  line->flush();
  EXPECT_EQ(checks, 1);
  EXPECT_TRUE(line->carrierLost());
  // Nor does closing wait for the caller who has gone.
  line->send("goodbye");
  line->close();
  EXPECT_EQ(checks, 1);
}

}  // namespace
}  // namespace realm
