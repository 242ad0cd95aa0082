#pragma once

// The BBS's ways of telling the door its caller has gone: SIGHUP from a
// hung-up terminal, SIGTERM from a BBS that stops the door. Both count as
// loss of carrier; SIGPIPE is ignored, so a closed peer is a failed write.

struct termios;

namespace realm {

// SIGHUP and SIGTERM count as loss of carrier; SIGPIPE is ignored. Install
// once at start-up.
void installHangupSignals();
// True once SIGHUP or SIGTERM has arrived.
bool hangupSignalled();
// Readable once a hang-up signal has arrived, for poll(); -1 before
// installHangupSignals().
int hangupDescriptor();

// After this, a hang-up signal also starts a one-second deadline: the key
// wait normally sees the signal and ends the visit in order first, but a
// program still busy computing when the second is up ends there with exit
// code 0, its terminals' modes given back. A file write in progress is let
// finish: the program then ends as the write does. Only the door itself
// arms it, after installHangupSignals(); without it a hang-up signal only
// sets the flag (as the unit tests that raise one need).
void armHangupDeadline();

// While one is alive a file is being written, and the hang-up deadline
// waits for it. Nestable; the outermost one to end after the deadline has
// passed ends the program there (exit code 0). Put one around every write
// of a game or door file, and one around a group of files that must change
// together.
class FileWriteSection {
 public:
  FileWriteSection() noexcept;
  ~FileWriteSection();
  FileWriteSection(const FileWriteSection&) = delete;
  FileWriteSection& operator=(const FileWriteSection&) = delete;
};

// A file in the current directory that only lives as long as the program
// (the spy port's socket): the hang-up deadline removes it when it ends
// the program; the orderly ways out remove it themselves. `name` must stay
// valid (a literal); nullptr forgets it.
void removeAtDeadline(const char* name);

// The mode a terminal had before the program put it in raw mode, given back
// to it when the hang-up deadline ends the program (the orderly ways out
// give it back themselves). Remember after setting raw mode, forget after
// restoring the mode. A few terminals at most; one more is not remembered.
void rememberTerminalMode(int fd, const termios& original);
void forgetTerminalMode(int fd);

}  // namespace realm
