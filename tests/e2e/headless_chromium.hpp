#pragma once
// Headless Chromium as the world page's tests run it: found on PATH (make
// test-deps installs it), each run in a profile of its own that goes with
// the run, nothing fetched from the network.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/fixture.hpp"

namespace realm::e2e {

inline constexpr const char* kChromium = "chromium";
inline constexpr const char* kChromiumMissing = "chromium is not on PATH: make test-deps installs it";

// Chromium's start takes seconds on a loaded machine; a run that ends at
// this bound hung.
inline constexpr int kChromiumMs = 120000;

// Runs Chromium headless on `more` (its options and the page) in a new
// empty profile. As root it needs --no-sandbox, which the project's users,
// never root, do not.
inline testing::ProgramRun runChromium(const std::vector<std::string>& more) {
  testing::TempDir profile;
  std::vector<std::string> command = {kChromium,
                                      "--headless",
                                      "--disable-gpu",
                                      "--disable-quic",
                                      "--no-first-run",
                                      "--disable-background-networking",
                                      "--disable-component-update",
                                      "--disable-sync",
                                      "--user-data-dir=" + profile.path().string()};
  if (geteuid() == 0) command.push_back("--no-sandbox");
  command.insert(command.end(), more.begin(), more.end());
  return testing::runProgram(command, {}, kChromiumMs);
}

inline std::string fileUrl(const std::filesystem::path& page) { return "file://" + page.string(); }

}  // namespace realm::e2e
