#pragma once
// The far ends of a caller's line in tests: a connected socket pair, a
// pseudo-terminal, and a way to fill a descriptor so that a caller seems
// to take nothing more.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace realm {

struct SocketPair {
  int door = -1, caller = -1;
  SocketPair() {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0) {
      door = fds[0];
      caller = fds[1];
    }
  }
  ~SocketPair() {
    if (door >= 0) close(door);
    if (caller >= 0) close(caller);
  }
  SocketPair(const SocketPair&) = delete;
  SocketPair& operator=(const SocketPair&) = delete;
};

// A connected TCP pair on the loopback, as a BBS hands a telnet caller over.
struct TcpPair {
  int door = -1, caller = -1;
  TcpPair() {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(listener, 1) == 0 &&
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      caller = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (caller >= 0 && connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        door = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    }
    close(listener);
  }
  ~TcpPair() {
    if (door >= 0) close(door);
    if (caller >= 0) close(caller);
  }
  TcpPair(const TcpPair&) = delete;
  TcpPair& operator=(const TcpPair&) = delete;
};

struct PseudoTerminal {
  int master = -1, slave = -1;
  std::string slaveName;
  PseudoTerminal() {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slaveName = ptsname(master);
    slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~PseudoTerminal() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
};

// Writes into `fd` until it takes no more byte; its flags are left as they
// were. The number of bytes written.
inline std::size_t fillUp(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const std::string block(4096, 'f');
  std::size_t written = 0;
  for (std::size_t size : {block.size(), std::size_t{1}}) {
    for (ssize_t n; (n = write(fd, block.data(), size)) > 0;) written += static_cast<std::size_t>(n);
  }
  fcntl(fd, F_SETFL, flags);
  return written;
}

// Everything that has arrived on a socket, without waiting.
inline std::string readArrived(int fd) {
  std::string arrived;
  char buffer[4096];
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
    arrived.append(buffer, static_cast<std::size_t>(n));
  return arrived;
}

}  // namespace realm
