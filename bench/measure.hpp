#pragma once
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdlib.h>
#include <string>
#include <vector>

#include "console/terminal.hpp"
#include "newgame/new_game.hpp"
#include "world/world_files.hpp"
#include "platform/time/random.hpp"

// The small kit the benchmarks share: a stopwatch, a scratch directory and
// the one-line report.

namespace bench {

// A random source that always draws the lowest value, so a measured run
// takes the same path every time.
class NoRandom : public realm::Random {
 public:
  double real() override { return 0; }
  int below(int) override { return 0; }
};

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

// The CPU time this process has used, in ms (its own work, without the
// waits for the disk).
inline double cpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The most memory this process has held at once, in MB.
inline double peakMemoryMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// The median of `samples`.
inline double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

// Appends `count` records to `path`, record(i) giving the bytes of the
// i-th, a megabyte at a time, so the bench itself stays small.
template <typename Record>
void appendRecords(const std::filesystem::path& path, long count, const std::function<Record(long)>& record) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  std::vector<char> chunk;
  for (long i = 0; i < count; ++i) {
    const Record r = record(i);
    chunk.insert(chunk.end(), r.bytes().begin(), r.bytes().end());
    if (chunk.size() >= (1u << 20)) {
      out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      chunk.clear();
    }
  }
  out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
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
  std::printf("%-52s %12.3f %-4s (goal %s)\n", name, figure, unit, goal);
}

// A caller who sees nothing, types `keys` and then answers every key with
// Enter.
class SilentTerminal : public realm::Terminal {
 public:
  explicit SilentTerminal(std::string keys = {}) : keys_(std::move(keys)) {}
  void sendText(std::string_view) override {}
  void sendLine(std::string_view) override {}
  void setForeground(int) override {}
  void clearScreens() override {}
  char getKey() override { return next_ < keys_.size() ? keys_[next_++] : '\r'; }
  void showFile(std::string_view) override {}
  bool showFileIfAny(std::string_view) override { return false; }
  std::string firstName() const override { return "BENCH"; }
  std::string lastName() const override { return "CALLER"; }

 private:
  std::string keys_;
  std::size_t next_ = 0;
};

}  // namespace bench
