#pragma once
#include <sys/types.h>

#include <string>

// The listening socket of the spy port, made by name in the current
// directory and removed by name only while that name is still this socket.

namespace realm {

inline constexpr char kSpyNotASocket[] = "REALMHLD.SPY is not a socket: the sysop's console is not offered.";

struct SpySocket {
  int fd = -1;  // nonblocking, close-on-exec; -1 when not listening
  dev_t device = 0;
  ino_t inode = 0;
};

// Listens on kSpySocketName, mode 0600 from the start. An old socket of
// that name is replaced; anything else (a file, a symbolic link, a
// directory, a FIFO) is left alone. On failure fd is -1, `why` says why in
// one line, and nothing is left behind.
SpySocket listenOnSpySocket(std::string& why);

// Closes the socket, and removes the name if it still is this socket and
// not something put in its place since. Does nothing when fd is -1.
void removeSpySocket(SpySocket& socket);

}  // namespace realm
