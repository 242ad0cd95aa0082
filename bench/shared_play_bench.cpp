// Shared play. Twenty doors at once in one game directory, each its own
// node, its caller on two pipes setting the tax rate over and over: the
// commands per second over all callers, and how long a command waited for
// the game's lock (median, p99; 0 for one that found it free). Then, in
// this process, a command's reload and commit (beginCommand + endCommand
// with a changed nation, another run's commit between every two) beside
// one fsync of a small file in the same directory.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "measure.hpp"
#include "newgame/new_game.hpp"
#include "platform/time/clock.hpp"
#include "play/shared_play.hpp"
#include "world/commit_generation.hpp"
#include "world/world_files.hpp"

extern char** environ;

namespace {

const std::string kDoorProgram = REALM_BINARY_DIR "/realmholds";
constexpr int kCallers = 20;
constexpr int kCommandsEach = 30;
constexpr const char* kDomesticPrompt = "Domestic command [";
constexpr const char* kRatePrompt = "Enter new rate:  ";
// Every wait of the bench ends: a door that shows nothing for this long
// has failed.
constexpr int kSilenceLimitMs = 60000;

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

void writeDorinfo(const std::filesystem::path& dir, int node) {
  const std::string last(1, static_cast<char>('a' + node - 1));
  writeFile(dir / ("DORINFO" + std::to_string(node) + ".DEF"),
            "Night Owl\r\nSam\r\nSysop\r\nCOM1\r\n19200 BAUD,N,8,1\r\n \r\nbench\r\n" + last +
                "son\r\nSpringfield\r\n2\r\n30\r\n60\r\n");
}

// A new game set for shared play, with a drop file for every node.
void prepareGame(const std::filesystem::path& dir) {
  realm::writeNewGame(dir, 11);
  writeFile(dir / "Config.dor",
            "Sam\r\nSysop\r\nNight Owl\r\n7 Rbbs-pc 16.1\r\n0\r\nYES\r\n7\r\n0\r\n0\r\n7\r\nYES\r\nYES\r\nYES\r\n"
            "1024\r\n1024\r\n0\r\n7\r\n15\r\nYES\r\n");
  for (int node = 1; node <= kCallers; ++node) writeDorinfo(dir, node);
  const auto bytes = realm::CommitGeneration{}.bytes();
  writeFile(dir / realm::kGenerationFile, std::string(bytes.begin(), bytes.end()));
}

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "shared_play_bench: %s\n", why.c_str());
  std::exit(1);
}

// A door on node `node` with its caller's line on two pipes; its output
// kept as plain text (escape sequences and carriage returns taken out).
class Door {
 public:
  Door(const std::filesystem::path& dir, int node) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) fail("no pipes");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    std::string program = kDoorProgram;
    std::string nodeText = std::to_string(node);
    char* argv[] = {program.data(), nodeText.data(), nullptr};
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv, environ) != 0) fail("cannot start the door");
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    toDoor_ = in[1];
    fromDoor_ = out[0];
  }
  Door(const Door&) = delete;
  Door& operator=(const Door&) = delete;
  ~Door() {
    close(toDoor_);
    close(fromDoor_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  int output() const { return fromDoor_; }

  // Reads what has come; false at the end of the output.
  bool read() {
    char buffer[4096];
    const ssize_t n = ::read(fromDoor_, buffer, sizeof buffer);
    if (n <= 0) return false;
    for (ssize_t i = 0; i < n; ++i) takePlain(buffer[i]);
    return true;
  }
  // Blocks until `text` shows after the last text found.
  void waitFor(const std::string& text) {
    while (!found(text)) {
      pollfd ready{fromDoor_, POLLIN, 0};
      if (poll(&ready, 1, kSilenceLimitMs) != 1 || !read()) fail("no \"" + text + "\"");
    }
  }
  // True, and the text taken, when `text` shows after the last text found.
  bool found(const std::string& text) {
    const std::size_t at = plain_.find(text, seen_);
    if (at == std::string::npos) return false;
    seen_ = at + text.size();
    return true;
  }
  std::size_t shown() const { return plain_.size(); }
  const std::string& plain() const { return plain_; }
  void type(const std::string& keys) {
    if (write(toDoor_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) fail("cannot type");
  }
  void finish() {
    while (read()) {
    }
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  void takePlain(char c) {
    if (inEscape_) {
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) inEscape_ = false;
      return;
    }
    if (c == '\x1b') {
      inEscape_ = true;
      return;
    }
    if (c != '\r') plain_ += c;
  }

  pid_t pid_ = -1;
  int toDoor_ = -1;
  int fromDoor_ = -1;
  std::string plain_;
  std::size_t seen_ = 0;
  bool inEscape_ = false;
};

double percentile(std::vector<double> samples, double share) {
  std::sort(samples.begin(), samples.end());
  const auto at = static_cast<std::size_t>(share * static_cast<double>(samples.size() - 1));
  return samples[at];
}

// One caller's loop: "T" at the domestic menu, a rate, the menu again.
struct Caller {
  std::unique_ptr<Door> door;
  int done = 0;
  bool inCommand = false;
  bool waited = false;
  Clock::time_point keyAt;
  std::size_t keyShown = 0;
};

void crowdOfDoors(const std::filesystem::path& dir) {
  std::vector<Caller> callers(kCallers);
  // In one by one, each to the domestic menu.
  for (int i = 0; i < kCallers; ++i) {
    callers[i].door = std::make_unique<Door>(dir, i + 1);
    Door& door = *callers[i].door;
    door.waitFor("(-*-)");
    door.type("x");
    door.waitFor("Do you wish to take control of it? ");
    door.type("Y");
    door.waitFor("W,?] ");
    door.type("S");
    door.waitFor(kDomesticPrompt);
  }
  std::vector<double> waits, commands;
  const std::string notice = std::string(realm::kOthersActing) + "\n";
  const auto start = Clock::now();
  int left = kCallers;
  for (Caller& caller : callers) {
    caller.door->type("T");
    caller.inCommand = true;
    caller.keyAt = Clock::now();
    caller.keyShown = caller.door->shown();
  }
  while (left > 0) {
    std::vector<pollfd> ready;
    for (Caller& caller : callers) ready.push_back({caller.door->output(), POLLIN, 0});
    if (poll(ready.data(), ready.size(), kSilenceLimitMs) <= 0) fail("every door silent");
    const auto now = Clock::now();
    for (std::size_t i = 0; i < callers.size(); ++i) {
      if ((ready[i].revents & (POLLIN | POLLHUP)) == 0) continue;
      Caller& caller = callers[i];
      Door& door = *caller.door;
      if (!door.read()) fail("a door ended");
      if (!caller.inCommand) continue;
      if (!caller.waited) {
        const std::size_t at = door.plain().find(notice, caller.keyShown);
        if (at == std::string::npos && door.shown() > caller.keyShown) {
          waits.push_back(0);
          caller.waited = true;
        } else if (at != std::string::npos && door.shown() > at + notice.size()) {
          waits.push_back(msBetween(caller.keyAt, now));
          caller.waited = true;
        }
      }
      if (door.found(kRatePrompt)) door.type(std::to_string(10 + caller.done % 50) + "\r");
      if (!door.found(kDomesticPrompt)) continue;
      commands.push_back(msBetween(caller.keyAt, now));
      caller.inCommand = false;
      caller.waited = false;
      if (++caller.done == kCommandsEach) {
        --left;
        continue;
      }
      door.type("T");
      caller.inCommand = true;
      caller.keyAt = Clock::now();
      caller.keyShown = door.shown();
    }
  }
  const double seconds = msBetween(start, Clock::now()) / 1000;
  for (Caller& caller : callers) {
    caller.door->type("QQY");
    caller.door->finish();
  }
  std::printf("%d doors at once, %d tax-rate commands each\n", kCallers, kCommandsEach);
  bench::report("commands per second over all callers", static_cast<double>(commands.size()) / seconds, "/s", "-");
  bench::report("a command, key to menu, median", bench::median(commands), "ms", "-");
  bench::report("wait for the lock, median", percentile(waits, 0.5), "ms", "-");
  bench::report("wait for the lock, p99", percentile(waits, 0.99), "ms", "-");
  bench::report("wait for the lock, longest", percentile(waits, 1.0), "ms", "-");
  bench::report("a command, key to menu, longest", percentile(commands, 1.0), "ms", "-");
}

// Two rulers of one game in this process, taking turns: every command of
// one reloads what the other committed.
void reloadAndCommit(const std::filesystem::path& dir) {
  realm::SystemClock clock;
  bench::NoRandom random;
  struct Ruler {
    realm::GameState state;
    bench::SilentTerminal terminal;
    realm::Console console{terminal};
    std::unique_ptr<realm::Game> game;
    std::unique_ptr<realm::SharedPlay> shared;
  };
  std::vector<std::unique_ptr<Ruler>> rulers;
  for (int n = 1; n <= 2; ++n) {
    auto ruler = std::make_unique<Ruler>();
    ruler->state.directory = dir;
    realm::loadWorld(ruler->state, nullptr);
    ruler->state.playerNation = n;
    ruler->game = std::make_unique<realm::Game>(ruler->state, ruler->console, random, clock);
    ruler->shared = std::make_unique<realm::SharedPlay>(dir, n);
    ruler->game->shared = ruler->shared.get();
    // Among those playing, as the nation's ruler.
    if (!ruler->shared->enterVisit(*ruler->game, ruler->state.nation(n).leaderName())) fail("not let in");
    rulers.push_back(std::move(ruler));
  }
  const std::filesystem::path probe = dir / "fsync.probe";
  const int fd = ::open(probe.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fail("cannot open the probe");
  const std::vector<char> block(4096, 'x');
  std::vector<double> fsyncs, begins, ends, both;
  for (int i = 0; i < 81; ++i) {
    fsyncs.push_back(bench::meanMilliseconds(1, [&] {
      if (::pwrite(fd, block.data(), block.size(), 0) != static_cast<ssize_t>(block.size()) || ::fsync(fd) != 0)
        fail("cannot write the probe");
    }));
    Ruler& ruler = *rulers[static_cast<std::size_t>(i % 2)];
    const auto from = Clock::now();
    ruler.shared->beginCommand(*ruler.game);
    const auto begun = Clock::now();
    ruler.state.player().setTaxRate(10 + i % 7);
    ruler.shared->endCommand(*ruler.game);
    const auto ended = Clock::now();
    begins.push_back(msBetween(from, begun));
    ends.push_back(msBetween(begun, ended));
    both.push_back(msBetween(from, ended));
  }
  ::close(fd);
  // Every command committed: one generation each.
  const std::optional<realm::CommitGeneration> generation = realm::readCommitGeneration(dir);
  if (!generation || generation->generation != 81) fail("the commands did not all commit");
  const double fsync = bench::median(fsyncs);
  bench::report("beginCommand (reload after another's commit), median", bench::median(begins), "ms", "-");
  bench::report("endCommand (commit of one nation), median", bench::median(ends), "ms", "-");
  bench::report("beginCommand + endCommand, median", bench::median(both), "ms", "-");
  bench::report("one fsync of 4 KB written over, median", fsync, "ms", "-");
  bench::report("  ratio, command's reload and commit to one fsync", bench::median(both) / fsync, "x", "-");
}

}  // namespace

int main() {
  // A door whose caller has gone is no reason for the bench to die.
  signal(SIGPIPE, SIG_IGN);
  const std::filesystem::path doors = bench::scratchDirectory();
  prepareGame(doors);
  crowdOfDoors(doors);
  std::fflush(stdout);
  std::filesystem::remove_all(doors);

  const std::filesystem::path game = bench::scratchDirectory();
  prepareGame(game);
  reloadAndCommit(game);
  std::filesystem::remove_all(game);
}
