// The door as a BBS runs it (caller on standard input and output, a
// DORINFO1.DEF and Config.dor in the game directory): start-up time, CPU
// while a caller idles, write calls for a screenful, peak memory of a visit.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "measure.hpp"
#include "newgame/new_game.hpp"

extern char** environ;

namespace {

const std::string kDoorProgram = REALM_BINARY_DIR "/realmholds";

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void prepareGame(const std::filesystem::path& dir) {
  realm::writeNewGame(dir, 11);
  writeFile(dir / "Config.dor",
            "Sam\r\nSysop\r\nNight Owl\r\n7 Rbbs-pc 16.1\r\n0\r\nYES\r\n7\r\n0\r\n0\r\n7\r\nYES\r\nYES\r\nYES\r\n"
            "1024\r\n1024\r\n0\r\n7\r\n15\r\nYES\r\n");
  writeFile(dir / "DORINFO1.DEF",
            "Night Owl\r\nSam\r\nSysop\r\nCOM1\r\n19200 BAUD,N,8,1\r\n \r\nmary\r\njones\r\nSpringfield\r\n2\r\n30\r\n60\r\n");
}

// A door with its caller's line on two pipes.
class Door {
 public:
  explicit Door(const std::filesystem::path& dir) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    std::string program = kDoorProgram;
    std::string node = "1";
    char* argv[] = {program.data(), node.data(), nullptr};
    started_ = std::chrono::steady_clock::now();
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv, environ) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    toDoor_ = in[1];
    fromDoor_ = out[0];
  }
  ~Door() {
    if (toDoor_ >= 0) close(toDoor_);
    if (fromDoor_ >= 0) close(fromDoor_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_t pid() const { return pid_; }
  std::chrono::steady_clock::time_point started() const { return started_; }

  // Reads until `text` shows in the output after the last one found.
  void waitFor(const std::string& text) {
    static const std::regex kEscape("\x1b\\[[0-9;]*[A-Za-z]|\r");
    for (;;) {
      const std::string plain = std::regex_replace(output_, kEscape, "");
      const std::size_t found = plain.find(text, seen_);
      if (found != std::string::npos) {
        seen_ = found + text.size();
        return;
      }
      pollfd ready{fromDoor_, POLLIN, 0};
      if (poll(&ready, 1, 20000) != 1) fail("no \"" + text + "\"");
      char buffer[4096];
      const ssize_t n = read(fromDoor_, buffer, sizeof buffer);
      if (n <= 0) fail("the door ended before \"" + text + "\"");
      output_.append(buffer, static_cast<std::size_t>(n));
    }
  }
  void type(const std::string& keys) {
    if (write(toDoor_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) fail("cannot type");
  }
  // Reads to the end and waits for the exit; the child's resource use.
  rusage finish() {
    for (;;) {
      char buffer[4096];
      const ssize_t n = read(fromDoor_, buffer, sizeof buffer);
      if (n <= 0) break;
    }
    int status = 0;
    rusage usage{};
    wait4(pid_, &status, 0, &usage);
    pid_ = -1;
    return usage;
  }

  [[noreturn]] static void fail(const std::string& why) {
    std::fprintf(stderr, "door_bench: %s\n", why.c_str());
    std::exit(1);
  }

 private:
  pid_t pid_ = -1;
  int toDoor_ = -1;
  int fromDoor_ = -1;
  std::string output_;
  std::size_t seen_ = 0;
  std::chrono::steady_clock::time_point started_;
};

// CPU time the process has used, in milliseconds: the scheduler's count in
// nanoseconds where the kernel keeps it, else user and system clock ticks.
double cpuMilliseconds(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::istringstream schedstat(fileText(proc + "/schedstat"));
  double nanoseconds = 0;
  if (schedstat >> nanoseconds && nanoseconds > 0) return nanoseconds / 1e6;
  const std::string all = fileText(proc + "/stat");
  // The command name may hold blanks; the fields are counted from its
  // closing parenthesis: utime and stime are the 12th and 13th after it.
  std::istringstream rest(all.substr(all.rfind(')') + 2));
  std::vector<std::string> fields;
  for (std::string field; rest >> field;) fields.push_back(field);
  const double ticks = std::stod(fields.at(11)) + std::stod(fields.at(12));
  return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The process's write calls so far.
long writeCalls(pid_t pid) {
  std::istringstream io(fileText("/proc/" + std::to_string(pid) + "/io"));
  std::string name;
  long value = 0;
  while (io >> name >> value)
    if (name == "syscw:") return value;
  return -1;
}

}  // namespace

int main() {
  const std::filesystem::path dir = bench::scratchDirectory();
  prepareGame(dir);

  // The first visit of the day takes a nation and runs the maintenance.
  {
    Door door(dir);
    door.waitFor("(-*-)");
    door.type("x");
    door.waitFor("Do you wish to take control of it? ");
    door.type("Y");
    door.waitFor("W,?] ");
    door.type("QY");
    door.finish();
  }

  // A returning ruler's whole visit.
  Door door(dir);
  door.waitFor("(-*-)");
  const double startUp = bench::millisecondsSince(door.started());
  door.type("x");
  door.waitFor("W,?] ");

  // A caller who leaves the door waiting at the menu.
  const double cpuBefore = cpuMilliseconds(door.pid());
  const auto idleStart = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(10));
  const double idleShare =
      (cpuMilliseconds(door.pid()) - cpuBefore) / bench::millisecondsSince(idleStart) * 100.0;

  // The nation list fills the screen up to its "<More>".
  door.type("W");
  door.waitFor("See nation list? ");
  const long writesBefore = writeCalls(door.pid());
  door.type("Y");
  door.waitFor("<More>");
  const long listWrites = writeCalls(door.pid()) - writesBefore;
  door.type("x");
  door.waitFor("W,?] ");

  door.type("S");
  door.waitFor("T,V,?] ");
  door.type("V");
  door.waitFor("T,V,?] ");
  door.type("Q");
  door.waitFor("W,?] ");
  door.type("QY");
  const rusage usage = door.finish();

  bench::report("door start to the title's key pause", startUp, "ms", "< 20 ms");
  bench::report("door CPU idling at a prompt for 10 s", idleShare, "%", "<= 0.5 % of one core");
  bench::report("write calls for a 23-line list", static_cast<double>(listWrites), "", "<= 2");
  bench::report("peak memory of a whole visit", static_cast<double>(usage.ru_maxrss) / 1024.0, "MB", "< 8 MB");
  std::filesystem::remove_all(dir);
}
