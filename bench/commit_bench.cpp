// A save's latency as a visit makes it, after its load: for a quit that
// changed the caller's nation, one region and the world record, and for one
// that changed the nation alone; a second save in the same run, which first
// settles the journal the first one left; and the load's settling of the
// journal a save left. Beside them one fsync of a 4 KB write in the same
// game directory, over a file's bytes and into a new file, taken in turn so
// that all see the same disk.
#include <fcntl.h>
#include <unistd.h>

#include "measure.hpp"
#include "world/world_files.hpp"

int main() {
  using namespace realm;
  GameState state = bench::loadedNewGame();
  const std::filesystem::path probe = state.directory / "fsync.probe";
  const int fd = ::open(probe.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return 1;
  const std::vector<char> block(4096, 'x');
  std::vector<double> saves, nationSaves, secondSaves, loads, fsyncs, created;
  bool failed = false;
  for (int i = 0; i < 41 && !failed; ++i) {
    fsyncs.push_back(bench::meanMilliseconds(1, [&] {
      failed |= ::pwrite(fd, block.data(), block.size(), 0) != static_cast<ssize_t>(block.size()) || ::fsync(fd) != 0;
    }));
    const std::filesystem::path made = state.directory / ("new.probe" + std::to_string(i));
    created.push_back(bench::meanMilliseconds(1, [&] {
      const int newFd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      failed |= newFd < 0 || ::write(newFd, block.data(), block.size()) != static_cast<ssize_t>(block.size()) ||
                ::fsync(newFd) != 0;
      if (newFd >= 0) ::close(newFd);
    }));
    // A visit that changes three files.
    loads.push_back(bench::meanMilliseconds(1, [&] { loadWorld(state, nullptr); }));
    state.nation(1).setTreasury(1000 + i);
    state.region(1).setMen(100 + i);
    recomputeWorldPopulation(state);
    saves.push_back(bench::meanMilliseconds(1, [&] { saveWorld(state); }));
    state.nation(1).setTaxRate(10 + i % 2);
    secondSaves.push_back(bench::meanMilliseconds(1, [&] { saveWorld(state); }));
    // A visit that changes the nation alone.
    loadWorld(state, nullptr);
    state.nation(1).setTaxRate(20 + i % 2);
    nationSaves.push_back(bench::meanMilliseconds(1, [&] { saveWorld(state); }));
  }
  ::close(fd);
  if (failed) return 1;
  const double save = bench::median(saves), fsync = bench::median(fsyncs), fresh = bench::median(created);
  const double nationSave = bench::median(nationSaves), secondSave = bench::median(secondSaves);
  bench::report("a visit's save (3 files changed), median", save, "ms", "-");
  bench::report("a visit's save (the nations alone), median", nationSave, "ms", "-");
  bench::report("a second save in one run (3 files), median", secondSave, "ms", "-");
  bench::report("a visit's load, settling the last save, median", bench::median(loads), "ms", "-");
  bench::report("one fsync of 4 KB written over, median", fsync, "ms", "-");
  bench::report("one fsync of a new 4 KB file, median", fresh, "ms", "-");
  bench::report("  ratio, save to one fsync written over", save / fsync, "x", "<= 4");
  bench::report("  ratio, nations' save to one fsync written over", nationSave / fsync, "x", "<= 4");
  bench::report("  ratio, second save to one fsync written over", secondSave / fsync, "x", "-");
  bench::report("  ratio, save to one fsync of a new file", save / fresh, "x", "-");
  std::filesystem::remove_all(state.directory);
}
