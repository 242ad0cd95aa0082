#include "door/start/busy_caller.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "door/telnet_bytes.hpp"
#include "platform/line_peers.hpp"
#include "support/fixture.hpp"
#include "support/forked_child.hpp"

namespace realm {
namespace {

void writeLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
}

std::vector<std::string> door32(const std::string& comm, const std::string& handle) {
  return {comm, handle, "38400", "BBS", "1", "Ann Lee", "", "10", "30", "1", "1"};
}

std::vector<std::string> configOfType(const std::string& type) {
  return {"S", "Y", "BBS", type, "1", "YES", "7", "0", "0", "7", "YES", "YES", "YES", "1024", "1024", "0", "7", "15", "YES"};
}

TEST(BusyCallerDescriptor, TheCallersOwnLineWhenTheDoorCanTellIt) {
  // Descriptor 5 is a TCP socket.
  DescriptorProbe probe{[](int fd) { return fd == 5; }, [](int fd) { return fd == 5; }};
  struct Row {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::string> config;     // empty: no Config.dor
    std::vector<std::string> gameDoor32;  // in the game directory as door32.sys; empty: none
    int descriptor;
  };
  const Row kRows[] = {
      {"nothing named: standard output", {}, {}, {}, STDOUT_FILENO},
      {"--line=fd:N", {"--line=fd:7"}, {}, {}, 7},
      {"--dropfile DOOR32.SYS with the socket", {"--dropfile={node}/DOOR32.SYS"}, {}, {}, 5},
      {"--dropfile names another kind", {"--dropfile={node}/door.sys"}, {}, {}, STDOUT_FILENO},
      {"type 8 with door32.sys in the game directory", {}, configOfType("8 Door32.sys"), door32("2", "5"), 5},
      {"type 7 does not look for DOOR32.SYS", {}, configOfType("7 Rbbs-pc 16.1"), door32("2", "5"), STDOUT_FILENO},
      {"comm type 0 with the caller's socket", {}, configOfType("8"), door32("0", "5"), 5},
      {"comm type 0 with a handle that is no socket", {}, configOfType("8"), door32("0", "9"), STDOUT_FILENO},
      {"a handle that is no socket here", {}, configOfType("8"), door32("2", "9"), STDOUT_FILENO},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    testing::TempDir game;
    std::filesystem::create_directory(game.path() / "node");
    writeLines(game.path() / "node" / "DOOR32.SYS", door32("2", "5"));
    writeLines(game.path() / "node" / "door.sys", {"COM1:"});
    if (!row.config.empty()) writeLines(game.path() / "Config.dor", row.config);
    if (!row.gameDoor32.empty()) writeLines(game.path() / "door32.sys", row.gameDoor32);
    std::vector<std::string> arguments = row.arguments;
    for (std::string& argument : arguments)
      if (std::size_t at = argument.find("{node}"); at != std::string::npos)
        argument.replace(at, 6, (game.path() / "node").string());
    EXPECT_EQ(busyCallerDescriptor(parseCommandLine(arguments), game.path(), probe), row.descriptor);
    EXPECT_EQ(std::filesystem::exists(game.path() / "Config.dor"), !row.config.empty());  // never made
  }
}

// The busy line stays until the caller answers or leaves, or the wait is
// up. The caller answers only once the line has arrived; whatever it sends
// then has been read by the door when it ends (a door that left at once
// would leave it unread). Each case runs in a child that must end well
// before the minute the door would wait.
TEST(TellBusyCaller, MendedTheLineStaysUntilAKeyTheCallersLeavingOrTheTimeIsUp) {
  using namespace testing;
  struct Row {
    const char* what;
    bool tcp;
    std::string answer;  // sent by the caller once the line has arrived
    bool hangsUp;
    int waitMs;
  };
  const Row kRows[] = {
      {"a key", false, "x", false, 60'000},
      {"the caller leaves", false, "", true, 60'000},
      {"telnet: a key after the client's own negotiation", true, bytes({IAC, WILL, NAWS}) + "x", false, 60'000},
      {"telnet: the negotiation alone is no key, the time is up", true, bytes({IAC, WILL, NAWS, IAC, DO, SGA}),
       false, 300},
  };
  const std::string kLine = "Another caller is playing Realmholds right now; please try again later.\r\n";
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    SocketPair local;
    TcpPair tcp;
    const int door = row.tcp ? tcp.door : local.door;
    const int caller = row.tcp ? tcp.caller : local.caller;
    ASSERT_GE(door, 0);
    const pid_t child = fork();
    if (child == 0) {
      tellBusyCaller(door, row.waitMs);
      _exit(0);
    }
    ASSERT_GT(child, 0);
    std::string arrived;
    for (pollfd ready{caller, POLLIN, 0}; arrived.size() < kLine.size() && poll(&ready, 1, 5000) == 1;)
      arrived += readArrived(caller);
    EXPECT_EQ(arrived, kLine);
    if (!row.answer.empty()) {
      ASSERT_EQ(write(caller, row.answer.data(), row.answer.size()), ssize_t(row.answer.size()));
    }
    if (row.hangsUp) shutdown(caller, SHUT_WR);
    const ChildEnd end = waitForChild(child, 10'000);
    EXPECT_TRUE(end.exitedWith(0)) << describe(end);
    EXPECT_EQ(readArrived(door), "");  // the answer was read by the door
  }
}

TEST(TellBusyCaller, WithNoTimeToWaitItLeavesAtOnce) {
  SocketPair pair;
  const testing::ChildEnd end = testing::runInChild(
      [&] {
        tellBusyCaller(pair.door, 0);
        return 0;
      },
      10'000);
  EXPECT_TRUE(end.exitedWith(0)) << testing::describe(end);
}

}  // namespace
}  // namespace realm
