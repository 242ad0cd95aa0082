#pragma once
// The sysop's guide as the tests read it: the command blocks its pages
// mark with `<!-- as-written: KIND -->`, an install of this build below a
// scratch directory for them to run against, and the ways sudo and cron
// run a line (their PATHs, a bare environment).

#include <pwd.h>
#include <unistd.h>

#include <grp.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game_directory.hpp"
#include "support/child_process.hpp"

namespace realm::e2e {

inline const std::filesystem::path kGuideDir = REALM_SOURCE_DIR "/docs";

// sudo's secure_path on Debian, and the PATH cron gives its jobs.
inline constexpr const char* kSudoPath = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";
inline constexpr const char* kCronPath = "/usr/bin:/bin";

// The lines of the code block after each `<!-- as-written: KIND -->` of
// `page`, in the page's order, without their indent (a line continued with
// a backslash joined to the next); blocks of other kinds are left out.
inline std::vector<std::vector<std::string>> markedBlocks(const std::string& page, const std::string& kind) {
  const std::string mark = "<!-- as-written: " + kind + " -->";
  std::vector<std::vector<std::string>> blocks;
  std::istringstream in(fileText(kGuideDir / page));
  std::vector<std::string>* block = nullptr;
  for (std::string line; std::getline(in, line);) {
    const std::size_t text = line.find_first_not_of(' ');
    if (text != std::string::npos && line.substr(text) == mark) {
      block = &blocks.emplace_back();
    } else if (block != nullptr && text != std::string::npos) {
      // A line ended by a backslash goes on on the next, as in the shell.
      if (!block->empty() && block->back().ends_with('\\'))
        block->back().replace(block->back().size() - 1, 1, line.substr(text));
      else
        block->push_back(line.substr(text));
    } else if (block != nullptr && !block->empty()) {
      block = nullptr;  // the blank line after the block
    }
  }
  return blocks;
}

// The one block of `kind` on `page`, as its lines; a failure when there is
// not exactly one.
inline std::vector<std::string> markedBlock(const std::string& page, const std::string& kind) {
  std::vector<std::vector<std::string>> blocks = markedBlocks(page, kind);
  EXPECT_EQ(blocks.size(), 1u) << page << ": blocks marked " << kind;
  return blocks.empty() ? std::vector<std::string>{} : blocks.front();
}

inline std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// `text` with every `from` replaced by `to`.
inline std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

// `bytes` written to `path`, its directories made first.
inline void placeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  writeFile(path, bytes);
}

// A cron.d line's command: what follows the five time fields and the account.
inline std::string cronCommand(const std::string& line) {
  std::istringstream in(line);
  std::string field;
  for (int i = 0; i < 6 && in >> field; ++i) {
  }
  std::string command;
  std::getline(in >> std::ws, command);
  return command;
}

// The account and group the test runs as, which stand for the guide's `bbs`.
inline std::string ownAccount() {
  const passwd* account = ::getpwuid(::getuid());
  return account != nullptr ? account->pw_name : std::to_string(::getuid());
}
inline std::string ownGroup() {
  const group* own = ::getgrgid(::getgid());
  return own != nullptr ? own->gr_name : std::to_string(::getgid());
}

// A sudo line of the guide as the test runs it: sudo itself goes (the test
// already runs as the account the line names), and `bbs` becomes the
// test's own account.
inline std::string withoutSudo(std::string line) {
  line = replacedAll(line, "sudo -u bbs ", "");
  line = replacedAll(line, "sudo ", "");
  line = replacedAll(line, "-o bbs -g bbs", "-o " + ownAccount() + " -g " + ownGroup());
  return replacedAll(line, "chown -R bbs:", "chown -R " + ownAccount() + ":");
}

// The shell command `line` run by /bin/sh in `directory` with nothing of
// the test's environment but `path` as PATH, as sudo and cron run their
// commands.
inline testing::ChildSetup bareShell(const std::string& line, const char* path, const std::filesystem::path& directory) {
  return {.arguments = {"/usr/bin/env", "-i", std::string("PATH=") + path, "HOME=/nonexistent",
                        "LOGNAME=" + ownAccount(), "SHELL=/bin/sh", "/bin/sh", "-c", line},
          .directory = directory};
}
inline testing::ProgramRun runBare(const std::string& line, const char* path, const std::filesystem::path& directory) {
  const testing::ChildSetup setup = bareShell(line, path, directory);
  return testing::runProgram(setup.arguments, {}, testing::kStepMs, setup.directory);
}

// This build installed as `make install` installs it: for `prefix`, below
// `destdir` unless that is empty.
inline ::testing::AssertionResult installedFor(const std::string& prefix, const std::filesystem::path& destdir) {
  const testing::ProgramRun install =
      testing::runProgram({"cmake", "--install", REALM_BINARY_DIR, "--prefix", prefix},
                          {destdir.empty() ? std::string("DESTDIR") : "DESTDIR=" + destdir.string()});
  if (install.status != 0) return ::testing::AssertionFailure() << testing::describe(install);
  return ::testing::AssertionSuccess();
}
// Below `stage` for the prefix the guide's commands name, /usr/local.
inline ::testing::AssertionResult installedForTheGuide(const std::filesystem::path& stage) {
  return installedFor("/usr/local", stage);
}

}  // namespace realm::e2e
