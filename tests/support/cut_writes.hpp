#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/directory_snapshot.hpp"

// An operation on the game directory cut short at each of its file changes
// in turn (FaultyFileSystem): after every cut the next load must
// find exactly the state before or exactly the state after, and playing on
// from there must reach the state after.

namespace realm::testing {

struct CutTally {
  int cuts = 0;          // failures made, one for each file change of the operation
  int oldStates = 0;     // cuts after which the next load found the state before
  int newStates = 0;     // ... and the state after
  std::vector<std::string> reports;  // the run-time reports, in cut order
};

// `before` is restored into `directory` before every cut, and the operation
// run with change k (0, 1, ...) failing with `error`, until a run fails
// nothing. `operation` does what a visit does from its load on (so that
// run again on the state after, it changes nothing); `after` is what it
// leaves when nothing fails. Mismatches are reported as test failures.
CutTally cutAtEveryChange(const std::filesystem::path& directory, const DirectorySnapshot& before,
                          const DirectorySnapshot& after, int error, const std::function<void()>& operation);

// The names a report of a failed commit may give.
bool namesAGameFileOrTheJournal(const std::string& report, int error);

}  // namespace realm::testing
