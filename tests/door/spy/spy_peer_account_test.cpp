#include "door/spy/spy_peer_account.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>

namespace realm {
namespace {

// As on a BBS, where the door runs as an account of its own and the test
// programs run as root, so that root's own connection is the one refused.
TEST(SpyPeerAccount, OnlyTheDoorsOwnAccountMayWatchEvenRootIsRefused) {
  constexpr uid_t kDoor = 1000;
  const struct {
    const char* what;
    uid_t door;
    uid_t peer;
    bool mayWatch;
  } kCases[] = {
      {"the door's own account", kDoor, kDoor, true},
      {"root, for all it may do elsewhere", kDoor, 0, false},
      {"another account", kDoor, 1001, false},
      {"nobody", kDoor, 65534, false},
      {"a door run as root is watched by root", 0, 0, true},
      {"and by no one else", 0, kDoor, false},
  };
  for (const auto& account : kCases) {
    SCOPED_TRACE(account.what);
    EXPECT_EQ(spyAccountMayWatch(account.door, account.peer), account.mayWatch);
  }
}

TEST(SpyPeerAccount, AConnectionsAccountIsTheOneThatMadeIt) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  EXPECT_EQ(connectedAccount(ends[0]), std::optional<uid_t>(geteuid()));
  close(ends[0]);
  close(ends[1]);
}

TEST(SpyPeerAccount, ADescriptorThatIsNoConnectionHasNoAccount) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  EXPECT_EQ(connectedAccount(pipeEnds[0]), std::nullopt);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  EXPECT_EQ(connectedAccount(-1), std::nullopt);
}

}  // namespace
}  // namespace realm
