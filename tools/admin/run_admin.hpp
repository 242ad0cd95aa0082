#pragma once
#include <ostream>

#include "admin/admin_command.hpp"
#include "admin/admin_status.hpp"
#include "admin/sysop_question.hpp"
#include "platform/time/clock.hpp"

namespace realm::admin {

// Runs one command on its game directory: what the sysop reads goes to
// `out`, what went wrong to `errors`; the result is the exit code. Every
// command on the game files holds the game's lock, taken without waiting:
// while a visit plays nothing is read or changed (kBusy). Each change is
// one commit of the game directory. `visits` reads only the visit log,
// which the doors append to whole lines, and takes no lock; `clock` says
// when now is for --days and for the visit log's line of a reset, which
// without --yes asks `question` first (and refuses when it cannot be
// answered). A reset is given its seed.
AdminStatus runAdminCommand(const AdminCommand& command, Clock& clock, SysopQuestion& question, std::ostream& out,
                            std::ostream& errors);

}  // namespace realm::admin
