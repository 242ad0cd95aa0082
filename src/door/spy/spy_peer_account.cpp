/*
 * Compares user ids for equality, taking the peer's from the kernel; a failed query gives none,
 * not uid 0 (root).
 */
#include "door/spy/spy_peer_account.hpp"

#include <sys/socket.h>

namespace realm {

bool spyAccountMayWatch(uid_t doorAccount, uid_t peerAccount) { return peerAccount == doorAccount; }

std::optional<uid_t> connectedAccount(int connection) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return std::nullopt;
  return peer.uid;
}

}  // namespace realm
