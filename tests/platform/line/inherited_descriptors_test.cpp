/*
 * Checks which descriptors count as inherited and which of those can be the caller's line. The
 * test opens one of each kind, has the program note what is open, then opens another socket pair
 * that must not count. A table then puts each descriptor to both questions, so being inherited is
 * shown to be necessary but not enough.
 */
#include "platform/line/inherited_descriptors.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "line_peers.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

TEST(InheritedDescriptors, OnlyASocketOrTerminalGivenAtTheStartCanCarryTheCaller) {
  testing::TempDir dir;
  int sockets[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets), 0);
  int pipes[2];
  ASSERT_EQ(pipe2(pipes, O_CLOEXEC), 0);
  const int file = open((dir.path() / "REALMHLD.LCK").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(file, 0);
  PseudoTerminal pty;
  ASSERT_GE(pty.slave, 0);
  const int terminal = pty.slave;

  // Everything opened above counts as given at the start, so this call has to stand between the
  // two groups of descriptors.
  noteInheritedDescriptors();
  int later[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, later), 0);

  struct Row {
    const char* what;
    int descriptor;
    bool inherited;
    bool callerLine;
  };
  // Whether the standard streams are open depends on how the test is run, so their inherited
  // column repeats the function's own answer and only the caller line result is really tested.
  const Row kRows[] = {
      {"a socket given at the start", sockets[0], true, true},
      {"a terminal given at the start", terminal, true, true},
      {"a pipe", pipes[0], true, false},
      {"a plain file, such as the lock file", file, true, false},
      {"a socket the program made itself", later[0], false, false},
      {"standard input", STDIN_FILENO, isInheritedDescriptor(STDIN_FILENO), false},
      {"standard output", STDOUT_FILENO, isInheritedDescriptor(STDOUT_FILENO), false},
      {"no descriptor at all", 100000, false, false},
      {"a negative number", -1, false, false},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(isInheritedDescriptor(row.descriptor), row.inherited);
    EXPECT_EQ(isInheritedCallerLine(row.descriptor), row.callerLine);
  }
  // The terminal is left out because PseudoTerminal closes its own descriptors.
  for (int fd : {sockets[0], sockets[1], pipes[0], pipes[1], file, later[0], later[1]}) close(fd);
}

}  // namespace
}  // namespace realm
