/*
 * Pins the exact wording that describes a caller's line, given either as a descriptor number or as
 * a line choice. The descriptor cases build real pipes and socket pairs, then close one end at a
 * time, so each expected text depends on the closes before it.
 */
#include "door/line/line_description.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/caller_line.hpp"

namespace realm {
namespace {

using testing::Descriptor;

std::pair<Descriptor, Descriptor> pipeEnds() {
  int ends[2] = {-1, -1};
  EXPECT_EQ(pipe(ends), 0);
  // The read end comes first, so closing the second of the pair is what hangs up the first.
  return {Descriptor(ends[0]), Descriptor(ends[1])};
}

std::pair<Descriptor, Descriptor> socketEnds() {
  int ends[2] = {-1, -1};
  EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  return {Descriptor(ends[0]), Descriptor(ends[1])};
}

TEST(DescribeDescriptor, SaysWhatTheLineIsAndWhetherItsFarEndHasGone) {
  auto [pipeIn, pipeOut] = pipeEnds();
  const std::string in = std::to_string(pipeIn.get());
  EXPECT_EQ(describeDescriptor(pipeIn.get()), "descriptor " + in + ", a pipe, open");
  pipeOut.reset();  // the writer has gone
  EXPECT_EQ(describeDescriptor(pipeIn.get()),
            "descriptor " + in + ", a pipe, open, but its far end has gone (the caller has hung up)");

  auto [mine, theirs] = socketEnds();
  const std::string socket = std::to_string(mine.get());
  EXPECT_EQ(describeDescriptor(mine.get()), "descriptor " + socket + ", a Unix-domain socket with a peer, open");
  theirs.reset();
  EXPECT_EQ(describeDescriptor(mine.get()), "descriptor " + socket +
                                                ", a Unix-domain socket with a peer, open, but its far end has gone "
                                                "(the caller has hung up)");

  // The number is kept because the descriptor is closed next; nothing may be opened before the
  // check, or the system could hand out the same number again.
  const int closed = pipeIn.get();
  pipeIn.reset();
  EXPECT_EQ(describeDescriptor(closed), "descriptor " + in + ", which is not open");
}

TEST(DescribeLineChoice, ADeviceIsLookedAtNotOpened) {
  // A device is named by its path, so the descriptor stays -1.
  EXPECT_EQ(describeLineChoice({LineChoice::Kind::kDevice, -1, "/dev/realmholds-none"}),
            "the device /dev/realmholds-none, which is not there");
  EXPECT_EQ(describeLineChoice({LineChoice::Kind::kDevice, -1, "/dev/null"}),
            "the device /dev/null, a character device this account may read and write (not opened by the check)");
}

}  // namespace
}  // namespace realm
