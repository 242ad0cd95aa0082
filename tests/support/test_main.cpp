// The tests' main: as the door does, a write to a line whose far end has
// gone is an error to look at (EPIPE), never the death of the test program.
#include <signal.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
