#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>

#include "platform/signals/hangup_signal.hpp"
#include "platform/line/line.hpp"

namespace realm {
namespace {

// SIGHUP is a lost carrier: the program is not killed, the flag is set, the
// key wait's descriptor wakes, and every line reports no carrier.
TEST(HangupSignals, HangUpIsALostCarrierNotADeath) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  auto line = makeDescriptorLine(fds[0]);
  ASSERT_TRUE(line->open());
  installHangupSignals();
  EXPECT_FALSE(hangupSignalled());
  EXPECT_FALSE(line->carrierLost());
  ASSERT_GE(hangupDescriptor(), 0);
  pollfd ready{hangupDescriptor(), POLLIN, 0};
  EXPECT_EQ(poll(&ready, 1, 0), 0);

  std::raise(SIGHUP);
  EXPECT_TRUE(hangupSignalled());
  EXPECT_EQ(poll(&ready, 1, 0), 1);
  EXPECT_TRUE(line->carrierLost());
  // SIGPIPE is ignored: writing to a closed peer is an error, not a death.
  close(fds[1]);
  EXPECT_EQ(std::signal(SIGPIPE, SIG_IGN), SIG_IGN);
  close(fds[0]);
}

TEST(HangupSignals, TermIsAHangUpToo) {
  installHangupSignals();
  std::raise(SIGTERM);  // still alive afterwards
  EXPECT_TRUE(hangupSignalled());
}

}  // namespace
}  // namespace realm
