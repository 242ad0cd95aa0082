#pragma once

// How realmholds-admin ends: its exit codes, one for each kind of outcome a
// script may want to tell apart.

namespace realm::admin {

enum AdminStatus : int {
  kDone = 0,
  kNotFound = 1,     // no such ruler, or no barred caller of that name: nothing changed
  kUsage = 2,        // the command line could not be used
  kNoGame = 3,       // no game in the directory, or a game file that cannot be read
  kBusy = 4,         // a visit is being played: nothing read or changed
  kNotWritten = 5,   // the change could not be written (a full disk): the game is as it was
  kOutputLost = 6,   // the command was done, but its report could not be written out
  kDeclined = 7,     // reset's question was answered no, or not at all: nothing changed
};

}  // namespace realm::admin
