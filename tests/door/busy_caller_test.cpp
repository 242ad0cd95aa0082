/*
 * Checks which descriptor a second caller's notice goes to, and the exact line written there. Each
 * table row builds its own game directory, parses its arguments and asks for the descriptor
 * through a fake probe, so no real socket is needed. The notice itself is read back through a
 * pipe.
 */
#include "door/busy_caller.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "support/fixture.hpp"

namespace realm {
namespace {

void writeLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  // Binary mode keeps the explicit "\r\n" from being translated.
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
}

// Only the first two lines vary: with "2" and "5" descriptor 5 is chosen, while "0" or a handle
// the probe rejects, such as "9", falls back to standard output.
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
      {"a local DOOR32.SYS", {}, configOfType("8"), door32("0", "5"), STDOUT_FILENO},
      {"a handle that is no socket here", {}, configOfType("8"), door32("2", "9"), STDOUT_FILENO},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    testing::TempDir game;
    std::filesystem::create_directory(game.path() / "node");
    // Both drop files exist in every row, so the first row also shows that they count only when an
    // argument names them.
    writeLines(game.path() / "node" / "DOOR32.SYS", door32("2", "5"));
    writeLines(game.path() / "node" / "door.sys", {"COM1:"});
    if (!row.config.empty()) writeLines(game.path() / "Config.dor", row.config);
    if (!row.gameDoor32.empty()) writeLines(game.path() / "door32.sys", row.gameDoor32);
    std::vector<std::string> arguments = row.arguments;
    // The temporary path is known only at run time, so rows carry a six-character placeholder,
    // replaced in place here.
    for (std::string& argument : arguments)
      if (std::size_t at = argument.find("{node}"); at != std::string::npos)
        argument.replace(at, 6, (game.path() / "node").string());
    EXPECT_EQ(busyCallerDescriptor(parseCommandLine(arguments), game.path(), probe), row.descriptor);
    // The lookup must leave a missing Config.dor missing.
    EXPECT_EQ(std::filesystem::exists(game.path() / "Config.dor"), !row.config.empty());  // never made
  }
}

TEST(TellBusyCaller, OneLine) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  tellBusyCaller(pipeEnds[1]);
  close(pipeEnds[1]);
  char buffer[200];
  ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
  close(pipeEnds[0]);
  // A failed read returns -1, which the cast below would turn into a huge length.
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)),
            "Another caller is playing Realmholds right now; please try again later.\r\n");
}

}  // namespace
}  // namespace realm
