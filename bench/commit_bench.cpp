// A save's latency, for a visit's quit that changed the caller's nation, one
// region and the world record, and for one that changed the nation alone,
// beside one fsync of a 4 KB write in the same game directory, over a
// file's bytes and into a new file, taken in turn so that all see the same
// disk.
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
  std::vector<double> saves, nationSaves, fsyncs, created;
  for (int i = 0; i < 41; ++i) {
    auto start = std::chrono::steady_clock::now();
    if (::pwrite(fd, block.data(), block.size(), 0) != static_cast<ssize_t>(block.size()) || ::fsync(fd) != 0)
      return 1;
    fsyncs.push_back(bench::millisecondsSince(start));
    const std::filesystem::path made = state.directory / ("new.probe" + std::to_string(i));
    start = std::chrono::steady_clock::now();
    const int newFd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (newFd < 0 || ::write(newFd, block.data(), block.size()) != static_cast<ssize_t>(block.size()) ||
        ::fsync(newFd) != 0)
      return 1;
    created.push_back(bench::millisecondsSince(start));
    ::close(newFd);
    state.nation(1).setTreasury(1000 + i);
    state.region(1).setMen(100 + i);
    recomputeWorldPopulation(state);
    start = std::chrono::steady_clock::now();
    saveWorld(state);
    saves.push_back(bench::millisecondsSince(start));
    state.nation(1).setTaxRate(10 + i % 2);
    start = std::chrono::steady_clock::now();
    saveWorld(state);
    nationSaves.push_back(bench::millisecondsSince(start));
  }
  ::close(fd);
  const double save = bench::median(saves), fsync = bench::median(fsyncs), fresh = bench::median(created);
  const double nationSave = bench::median(nationSaves);
  bench::report("a save (3 files changed), median", save, "ms", "-");
  bench::report("a save (the nations alone changed), median", nationSave, "ms", "-");
  bench::report("one fsync of 4 KB written over, median", fsync, "ms", "-");
  bench::report("one fsync of a new 4 KB file, median", fresh, "ms", "-");
  bench::report("  ratio, save to one fsync written over", save / fsync, "x", "<= 4");
  bench::report("  ratio, save to one fsync of a new file", save / fresh, "x", "<= 4");
  bench::report("  ratio, nations' save to one fsync written over", nationSave / fsync, "x", "<= 4");
  std::filesystem::remove_all(state.directory);
}
