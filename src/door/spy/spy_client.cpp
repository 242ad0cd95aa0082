#include "door/spy/spy_client.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "door/spy/spy_peer_account.hpp"
#include "door/spy/spy_protocol.hpp"
#include "door/spy/spy_relay.hpp"
#include "platform/signals/hangup_signal.hpp"
#include "platform/pc/sysop_terminal.hpp"

namespace realm {

namespace {

// A door whose queue of connections is full takes this long at most to
// make room.
constexpr int kConnectWaitSeconds = 5;

void say(int fd, std::string_view line) { writeToSpy(fd, std::string(line) + "\n"); }

// The connection, or -1 with errno.
int connectToDoor() {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const timeval wait{kConnectWaitSeconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, kSpySocketName, sizeof kSpySocketName);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// The next byte from the door; -1 when the connection ended, -2 on a
// hang-up signal.
int nextByte(int door) {
  for (;;) {
    if (hangupSignalled()) return -2;
    pollfd ready[2] = {{door, POLLIN, 0}, {hangupDescriptor(), POLLIN, 0}};
    if (poll(ready, hangupDescriptor() >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (hangupSignalled()) return -2;
    unsigned char byte = 0;
    const ssize_t n = ::read(door, &byte, 1);
    if (n == 1) return byte;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

// The line of a refusal, without its "\r\n" and anything but plain text.
std::string refusalLine(int door) {
  std::string line;
  for (std::size_t read = 0; read < kSpyRefusalLimit; ++read) {
    const int byte = nextByte(door);
    if (byte < 0 || byte == '\n') break;
    if (byte >= 0x20 && byte < 0x7f) line += static_cast<char>(byte);
  }
  return line;
}

bool doorOfThisAccount(int door) {
  const std::optional<uid_t> account = connectedAccount(door);
  return account && spyAccountMayWatch(geteuid(), *account);
}

int watch(int door, int input, int output) {
  RelayEnd end;
  {
    SysopTerminal terminal(input, output);
    terminal.takeOver();  // raw mode when the input is a terminal
    end = relaySpy(door, input, output);
    terminal.giveBack();
  }
  ::close(door);
  if (end == RelayEnd::detached) say(output, kSpyDetached);
  if (end == RelayEnd::visitEnded) say(output, kSpyVisitEnded);
  return 0;
}

}  // namespace

int runSpy(int input, int output, int errors) {
  const int door = connectToDoor();
  if (door < 0) {
    const int error = errno;
    if (error == ENOENT || error == ECONNREFUSED) {
      // ECONNREFUSED: the socket of a door that was killed.
      say(output, kSpyNoVisit);
      return 0;
    }
    if (error == EINTR && hangupSignalled()) return 0;
    if (error == EACCES || error == EPERM) {
      say(errors, kSpyPermissionDenied);
    } else {
      say(errors, std::string("realmholds: ") + kSpySocketName + ": " + std::strerror(error));
    }
    return 1;
  }
  const int greeting = nextByte(door);
  // Only a door of the spy's own account is a spy port: anything else
  // listening on the socket could write to the sysop's terminal. (A
  // refusal is only a line of plain text, whoever sends it.)
  if (greeting == kSpyAttached && doorOfThisAccount(door)) return watch(door, input, output);
  int code = 0;
  if (greeting == kSpyAttached) {
    say(errors, std::string("realmholds: ") + kSpySocketName + ": not a door of this account");
    code = 1;
  } else if (greeting == kSpyRefused) {
    say(output, refusalLine(door));
    code = 1;
  } else if (greeting == -1) {
    say(output, kSpyVisitEnded);  // the door was ending as the spy came
  } else if (greeting >= 0) {
    say(errors, std::string("realmholds: ") + kSpySocketName + ": not the sysop's console of a door");
    code = 1;
  }
  ::close(door);
  return code;
}

}  // namespace realm
