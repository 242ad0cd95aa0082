#pragma once
// realmholds-league run as a sysop's shell runs it, through the tests' one
// rig for child processes: in a directory, its standard input read from a
// text (a file, so no pipe can stall it), to its end within the rig's bound.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.hpp"

namespace realm::testing {

inline const std::string kLeagueProgram = REALM_BINARY_DIR "/realmholds-league";

inline void writeText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The program with `arguments` in `directory`, its standard input read
// from the file (or device, opened read-only) `inputFile`.
inline ProgramRun runLeagueReading(const std::filesystem::path& directory, const std::vector<std::string>& arguments,
                                   const std::filesystem::path& inputFile) {
  const int fd = ::open(inputFile.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(fd, 0) << inputFile;
  std::vector<std::string> command{kLeagueProgram};
  command.insert(command.end(), arguments.begin(), arguments.end());
  Child child({.arguments = command, .directory = directory, .descriptors = {{0, fd}}});
  ::close(fd);
  ProgramRun run;
  const ChildEnd end = child.endWithin(kStepMs);
  run.status = end.status();
  run.output = child.output();
  run.errors = child.errors();
  return run;
}

// The same with `input` on its standard input.
inline ProgramRun runLeague(const std::filesystem::path& directory, const std::vector<std::string>& arguments,
                            const std::string& input = "") {
  const std::filesystem::path inputFile = directory.parent_path() / (directory.filename().string() + ".input");
  writeText(inputFile, input);
  ProgramRun run = runLeagueReading(directory, arguments, inputFile);
  std::filesystem::remove(inputFile);
  return run;
}

}  // namespace realm::testing
