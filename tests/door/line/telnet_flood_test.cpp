// A telnet client that floods the door with commands and keys: what the
// door holds and answers stays small, however much arrives.
#include <sys/ioctl.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "door/line/telnet_filter.hpp"
#include "door/line/telnet_line.hpp"
#include "door/telnet_bytes.hpp"
#include "platform/line/line_peers.hpp"

namespace realm {
namespace {

using namespace testing;

constexpr int UNKNOWN = 99;

std::string repeated(const std::string& unit, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += unit;
  return out;
}

TEST(TelnetFilter, ARefusedRequestIsAnsweredOnceUntilTheClientWithdrawsIt) {
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    std::string reply;
  };
  const std::string doUnknown = bytes({IAC, DO, UNKNOWN}), willUnknown = bytes({IAC, WILL, UNKNOWN});
  const Case cases[] = {
      {"DO repeated in one read", {repeated(doUnknown, 3)}, bytes({IAC, WONT, UNKNOWN})},
      {"DO repeated over reads", {doUnknown, doUnknown, doUnknown}, bytes({IAC, WONT, UNKNOWN})},
      {"WILL repeated", {repeated(willUnknown, 3)}, bytes({IAC, DONT, UNKNOWN})},
      {"DO, DONT, DO: a new request", {doUnknown + bytes({IAC, DONT, UNKNOWN}) + doUnknown},
       bytes({IAC, WONT, UNKNOWN, IAC, WONT, UNKNOWN})},
      {"WILL, WONT, WILL: a new offer", {willUnknown + bytes({IAC, WONT, UNKNOWN}) + willUnknown},
       bytes({IAC, DONT, UNKNOWN, IAC, DONT, UNKNOWN})},
      {"an option the door offers is still agreed to and withdrawn", {bytes({IAC, DO, ECHO_, IAC, DONT, ECHO_})},
       bytes({IAC, WILL, ECHO_, IAC, WONT, ECHO_})},
  };
  for (const Case& c : cases) {
    TelnetFilter filter;
    std::string reply;
    for (const std::string& read : c.reads) reply += filter.receive(read).reply;
    EXPECT_EQ(reply, c.reply) << c.what;
  }
}

std::size_t unread(int fd) {
  int count = 0;
  return ioctl(fd, FIONREAD, &count) == 0 ? static_cast<std::size_t>(count) : 0;
}

TEST(TelnetLine, AFloodIsTakenAReadAtATimeAndAnsweredOnce) {
  SocketPair pair;
  TelnetLine line(makeDescriptorLine(pair.door));
  ASSERT_TRUE(line.open());
  TelnetFilter opening;
  ASSERT_EQ(readArrived(pair.caller), opening.openingNegotiation());

  // Ten thousand refused requests and no-operations, a key after each.
  std::string flood, keys;
  for (int i = 0; i < 10000; ++i) {
    const char key = static_cast<char>('a' + i % 26);
    flood += bytes({IAC, DO, UNKNOWN, IAC, NOP}) + key;
    keys += key;
  }
  flood += bytes({'\r', 0});
  keys += '\r';
  ASSERT_EQ(send(pair.caller, flood.data(), flood.size(), MSG_DONTWAIT), static_cast<ssize_t>(flood.size()));

  // One look takes one read, and leaves the rest in the kernel.
  ASSERT_TRUE(line.dataReady());
  EXPECT_GE(unread(pair.door), flood.size() - kLineReadBytes);

  // The keys all arrive, in order, never more than a read's worth held.
  std::string arrived;
  for (int pull = 0; pull < 1000 && arrived.size() < keys.size(); ++pull) {
    const std::string taken = line.takeReceived();
    EXPECT_LE(taken.size(), kLineReadBytes);
    arrived += taken;
  }
  EXPECT_TRUE(arrived == keys) << arrived.size() << " keys of " << keys.size();
  EXPECT_EQ(unread(pair.door), 0u);
  // Ten thousand requests, one refusal.
  const std::string replies = readArrived(pair.caller);
  EXPECT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies.substr(0, 3), bytes({IAC, WONT, UNKNOWN}));
  EXPECT_FALSE(line.carrierLost());
}

}  // namespace
}  // namespace realm
