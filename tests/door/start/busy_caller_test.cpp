#include "door/start/busy_caller.hpp"

#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "door/telnet_bytes.hpp"
#include "platform/line/line_peers.hpp"
#include "support/caller_line.hpp"
#include "support/child_process.hpp"
#include "support/fixture.hpp"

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
TEST(TellBusyCaller, TheLineStaysUntilAKeyTheCallersLeavingOrTheTimeIsUp) {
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
    testing::CallerLine line = row.tcp ? testing::CallerLine::tcp() : testing::CallerLine::socketPair();
    const int door = line.programEnd();
    ASSERT_GE(door, 0);
    Child child = Child::fork([&] {
      tellBusyCaller(door, row.waitMs);
      return 0;
    });
    ASSERT_TRUE(child.started());
    line.caller.waitUntil([&](const std::string& arrived) { return arrived.size() >= kLine.size(); }, 5000);
    EXPECT_EQ(line.caller.bytes(), kLine);
    if (!row.answer.empty()) {
      ASSERT_TRUE(line.caller.type(row.answer));
    }
    if (row.hangsUp) line.caller.stopTyping();
    const ChildEnd end = child.endWithin(10'000);
    EXPECT_TRUE(end.exitedWith(0)) << describe(end);
    EXPECT_EQ(readArrived(door), "");  // the answer was read by the door
  }
}

TEST(TellBusyCaller, WithNoTimeToWaitItLeavesAtOnce) {
  testing::CallerLine pair = testing::CallerLine::socketPair();
  const testing::ChildEnd end = testing::runInChild(
      [&] {
        tellBusyCaller(pair.programEnd(), 0);
        return 0;
      },
      10'000);
  EXPECT_TRUE(end.exitedWith(0)) << testing::describe(end);
}

}  // namespace
}  // namespace realm
