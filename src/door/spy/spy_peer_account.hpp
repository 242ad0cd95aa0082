#pragma once
#include <sys/types.h>

#include <optional>

// Who may watch: the account of the process at the other end of a
// connection to the spy port, and the rule that lets it attach.

namespace realm {

// A spy may attach only when it runs as the door's own account. Root is no
// exception: on a BBS the door runs as an account of its own, and root
// watches by running the spy as that account.
bool spyAccountMayWatch(uid_t doorAccount, uid_t peerAccount);

// The account of the process that made a Unix-domain connection, as the
// system recorded it at connect (SO_PEERCRED); none if it cannot say.
std::optional<uid_t> connectedAccount(int connection);

}  // namespace realm
