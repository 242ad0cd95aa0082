#pragma once

// The descriptors the program was started with. A BBS hands the caller's
// socket or terminal over as an open descriptor and names it in a drop file;
// a number that names one of the door's own descriptors instead (its lock
// file, its signal pipe) must never become the caller's line.

namespace realm {

// Takes note of every descriptor open now. Call first thing in main, before
// the program opens anything of its own.
void noteInheritedDescriptors();
// The descriptor was open when noteInheritedDescriptors() ran (false for
// every descriptor when it never ran).
bool isInheritedDescriptor(int descriptor);
// A descriptor the program was given that can carry a caller: a socket or a
// terminal, and none of standard input, output and error.
bool isInheritedCallerLine(int descriptor);
// Standard input is a terminal: one a BBS relays to its caller, or a
// sysop's own. (Standard output may be sent to a file, as a sysop does to
// keep a --check report.)
bool standardInputIsTerminal();

}  // namespace realm
