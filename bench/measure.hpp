#pragma once
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdlib.h>
#include <string>

#include "console/terminal.hpp"
#include "newgame/new_game.hpp"
#include "world/world_files.hpp"
#include "platform/random.hpp"

// The small kit the benchmarks share: a stopwatch, a scratch directory and
// the one-line report.

namespace bench {

inline double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Runs `action` `repeat` times and gives the mean time of one run in ms.
template <typename Action>
double meanMilliseconds(int repeat, Action&& action) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeat; ++i) action();
  return millisecondsSince(start) / repeat;
}

inline std::filesystem::path scratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "realm-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

// A new game written to a scratch directory and loaded, as a visit finds it.
inline realm::GameState loadedNewGame() {
  realm::GameState state;
  state.directory = scratchDirectory();
  realm::writeNewGame(state.directory, 1);
  realm::loadWorld(state, nullptr);
  return state;
}

// "name: figure unit (goal)"
inline void report(const char* name, double figure, const char* unit, const char* goal) {
  std::printf("%-44s %12.3f %-4s (goal %s)\n", name, figure, unit, goal);
}

// A caller who sees nothing and answers every key with Enter.
class SilentTerminal : public realm::Terminal {
 public:
  void sendText(std::string_view) override {}
  void sendLine(std::string_view) override {}
  void setForeground(int) override {}
  void clearScreens() override {}
  char getKey() override { return '\r'; }
  void showFile(std::string_view) override {}
  std::string firstName() const override { return "BENCH"; }
  std::string lastName() const override { return "CALLER"; }
};

}  // namespace bench
