/*
 * Turns a commit log into records and checks that they form one chain. The reader stops at the
 * first malformed line, returning the commits before it and setting `problem`, which it otherwise
 * leaves untouched; the checker then takes the records in log order and reports the first break.
 */
#include "support/commit_chain.hpp"

#include <fstream>
#include <iterator>
#include <sstream>

namespace realm::testing {

std::vector<LoggedCommit> readCommitLog(const std::filesystem::path& log, std::string& problem) {
  std::ifstream in(log, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<LoggedCommit> commits;
  // Text after the last newline is never taken, which drops a line still being written.
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::istringstream line(text.substr(start, end - start));
    LoggedCommit commit;
    std::string directory;
    if (!(line >> commit.generation >> commit.base >> commit.pid >> directory)) {
      problem = "unreadable commit log line: " + text.substr(start, end - start);
      return commits;
    }
    commits.push_back(commit);
  }
  return commits;
}

std::string chainFault(const std::vector<LoggedCommit>& commits, int gapsAllowed) {
  int gaps = 0;
  for (std::size_t i = 0; i < commits.size(); ++i) {
    const LoggedCommit& commit = commits[i];
    const std::string where = "line " + std::to_string(i + 1) + " (generation " +
                              std::to_string(commit.generation) + ", base " + std::to_string(commit.base) +
                              ", pid " + std::to_string(commit.pid) + ")";
    if (commit.base + 1 != commit.generation) return where + ": not made on the generation before it";
    if (i == 0) continue;
    const std::uint64_t before = commits[i - 1].generation;
    if (commit.generation <= before) return where + ": generation not after " + std::to_string(before);
    // Cannot wrap, since the generation was just found greater than `before`. Generation 7 after 4
    // adds 7 - 4 - 1 = 2 missing commits, and the sum over the whole log is held against
    // `gapsAllowed`.
    gaps += static_cast<int>(commit.generation - before - 1);
    if (gaps > gapsAllowed)
      return where + ": follows generation " + std::to_string(before) + ", more commits missing than runs killed";
  }
  return "";
}

}  // namespace realm::testing
