// CPU time used by a door whose caller types nothing: the door is started
// on a socket pair with a DORINFO caller, left waiting at the title's key
// for some seconds (default 5, or the first argument), and the processor
// time it used meanwhile is read from /proc. A door that blocks in poll()
// between passes uses a few milliseconds; one that spins uses them all.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "measure.hpp"
#include "newgame/new_game.hpp"

extern char** environ;

namespace {

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// User and system time of a process in seconds, from /proc/PID/stat.
double cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stoull(field);
    if (i == 15) system = std::stoull(field);
  }
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool waitForText(int fd, const std::string& text, int timeoutMs) {
  std::string seen;
  while (seen.find(text) == std::string::npos) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) != 1) return false;
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
  const std::filesystem::path game = bench::scratchDirectory();
  realm::writeNewGame(game, 11);
  writeFile(game / "Config.dor",
            "Sam\r\nSysop\r\nNight Owl\r\n7 Rbbs-pc 16.1\r\n0\r\nYES\r\n7\r\n0\r\n0\r\n7\r\nYES\r\nYES\r\nYES\r\n"
            "1024\r\n1024\r\n0\r\n7\r\n15\r\nYES\r\n");
  writeFile(game / "DORINFO1.DEF",
            "Night Owl\r\nSam\r\nSysop\r\nCOM1\r\n19200 BAUD,N,8,1\r\n \r\nmary\r\njones\r\nSpringfield\r\n2\r\n30\r\n60\r\n");

  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return 1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 3);
  posix_spawn_file_actions_addchdir_np(&actions, game.c_str());
  std::string program = REALM_BINARY_DIR "/realmholds";
  std::string line = "--line=fd:3";
  std::string node = "1";
  char* args[] = {program.data(), line.data(), node.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
  if (spawned != 0) {
    std::printf("idle door: %s could not be started\n", program.c_str());
    return 1;
  }

  int result = 0;
  if (waitForText(fds[1], "(-*-)", 20000)) {
    const double before = cpuSeconds(pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double used = cpuSeconds(pid) - before;
    std::printf("idle door: %.3f CPU seconds in %d seconds waiting for a key (%.2f%% of one CPU)\n", used, seconds,
                100.0 * used / seconds);
  } else {
    std::printf("idle door: the title never came\n");
    result = 1;
  }
  close(fds[1]);  // the caller hangs up
  waitpid(pid, nullptr, 0);
  std::filesystem::remove_all(game);
  return result;
}
