/*
 * Turns SIGHUP and SIGTERM into a flag to ask and a pipe byte that wakes poll(); nothing here
 * reads the pipe, so it stays readable.
 */
#include "platform/hangup_signal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace realm {

namespace {

volatile std::sig_atomic_t hangupFlag = 0;
int hangupPipe[2] = {-1, -1};

extern "C" void onHangupSignal(int) {
  hangupFlag = 1;
  if (hangupPipe[1] >= 0) {
    // write() may change errno, which the interrupted code may be about to test.
    const int saved = errno;
    [[maybe_unused]] ssize_t n = ::write(hangupPipe[1], "h", 1);
    errno = saved;
  }
}

}  // namespace

void installHangupSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  // Made before the handlers are set, so the first signal finds it.
  if (hangupPipe[0] < 0 && pipe2(hangupPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    hangupPipe[0] = hangupPipe[1] = -1;
  }
  struct sigaction action {};
  action.sa_handler = onHangupSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a blocked write returns at once
  sigaction(SIGHUP, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool hangupSignalled() { return hangupFlag != 0; }

int hangupDescriptor() { return hangupPipe[0]; }

}  // namespace realm
