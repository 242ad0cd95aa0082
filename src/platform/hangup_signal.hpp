#pragma once

// The BBS's ways of telling the door its caller has gone: SIGHUP from a
// hung-up terminal, SIGTERM from a BBS that stops the door. Both count as
// loss of carrier; SIGPIPE is ignored, so a closed peer is a failed write.

namespace realm {

// SIGHUP and SIGTERM count as loss of carrier; SIGPIPE is ignored. Install
// once at start-up.
void installHangupSignals();
// True once SIGHUP or SIGTERM has arrived.
bool hangupSignalled();
// Readable once a hang-up signal has arrived, for poll(); -1 before
// installHangupSignals().
int hangupDescriptor();

}  // namespace realm
