#pragma once

// `realmholds --spy`: attaches the terminal it runs on to the spy port of
// the visit running in the current directory (the game directory), until
// Ctrl-] or the end of the visit.

namespace realm {

inline constexpr char kSpyNoVisit[] = "No visit is running: there is no caller to watch.";
inline constexpr char kSpyPermissionDenied[] =
    "realmholds: REALMHLD.SPY: Permission denied (run the spy as the account the door runs as)";
inline constexpr char kSpyDetached[] = "Detached: the visit goes on.";
inline constexpr char kSpyVisitEnded[] = "The visit has ended.";
// Ctrl-]: the spy's own key, never sent to the door.
inline constexpr char kSpyDetachKey = '\x1d';

// Watches on `output` and types from `input` (raw mode while attached when
// it is a terminal); complaints go to `errors`. Returns the exit code: 0
// when there was no visit, or after watching; 1 when the door refused or
// the spy port could not be reached.
int runSpy(int input, int output, int errors);

}  // namespace realm
