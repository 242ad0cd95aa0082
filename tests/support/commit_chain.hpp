#pragma once
// The commit log shared play writes under REALMHOLDS_COMMIT_LOG, read back:
// one line "GENERATION BASE PID DIRECTORY" per commit, in the order the
// commits were made.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace realm::testing {

struct LoggedCommit {
  std::uint64_t generation = 0;
  std::uint64_t base = 0;
  long pid = 0;
};

// The log's whole lines (a line still being written is left out); a line
// that does not read as a commit is a failure named in `problem`.
std::vector<LoggedCommit> readCommitLog(const std::filesystem::path& log, std::string& problem);

// Why the commits do not form one chain, or "" when they do: every commit
// was made on the one before it (base = generation - 1) and the
// generations follow one another, but for at most `gapsAllowed` commits
// missing from the log (each of a run killed between its commit and its
// line, or during a commit the next run completed).
std::string chainFault(const std::vector<LoggedCommit>& commits, int gapsAllowed);

}  // namespace realm::testing
