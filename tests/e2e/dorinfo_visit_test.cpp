#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

#include "support/fixture.hpp"
#include "world/game_state.hpp"
#include "world/world_files.hpp"

extern char** environ;

namespace realm {
namespace {

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a program in `dir` with its standard input and output on pipes, as
// a BBS runs a door with the caller on them; standard error goes to a file.
// The child is killed if the test leaves before it has ended.
class Door {
 public:
  Door(const std::filesystem::path& dir, std::vector<std::string> arguments, const std::filesystem::path& errors) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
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
  bool started() const { return pid_ > 0; }

  // Reads what the door sends until `text` has appeared (true) or the door
  // closes its output or `timeoutMs` pass without a byte (false).
  bool waitFor(const std::string& text, int timeoutMs = 20000) {
    while (plain().find(text, seen_) == std::string::npos) {
      pollfd ready{fromDoor_, POLLIN, 0};
      if (poll(&ready, 1, timeoutMs) != 1) return false;
      char buffer[4096];
      ssize_t n = read(fromDoor_, buffer, sizeof buffer);
      if (n <= 0) return false;
      output_.append(buffer, static_cast<std::size_t>(n));
    }
    seen_ = plain().find(text, seen_) + text.size();
    return true;
  }
  void type(const std::string& keys) { ASSERT_EQ(write(toDoor_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }

  // Reads to the end of the output and waits for the exit; the exit code,
  // or -1 when the door had to be killed.
  int finish(int timeoutMs = 20000) {
    close(toDoor_);
    toDoor_ = -1;
    for (;;) {
      pollfd ready{fromDoor_, POLLIN, 0};
      if (poll(&ready, 1, timeoutMs) != 1) return -1;
      char buffer[4096];
      ssize_t n = read(fromDoor_, buffer, sizeof buffer);
      if (n <= 0) break;
      output_.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  const std::string& output() const { return output_; }
  // The output without colour sequences and carriage returns.
  std::string plain() const {
    static const std::regex kEscape("\x1b\\[[0-9;]*[A-Za-z]|\r");
    return std::regex_replace(output_, kEscape, "");
  }

 private:
  pid_t pid_ = -1;
  int toDoor_ = -1;
  int fromDoor_ = -1;
  std::string output_;
  std::size_t seen_ = 0;
};

const std::string kDoorProgram = REALM_BINARY_DIR "/realmholds";
const std::string kNewGameProgram = REALM_BINARY_DIR "/realmholds-newgame";

// A game directory as a BBS leaves it for node 1: a new game, Config.dor of
// type 7 and the caller's DORINFO1.DEF.
void prepareGame(const std::filesystem::path& dir) {
  std::string command = kNewGameProgram + " " + dir.string() + " --seed 11 >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  writeFile(dir / "Config.dor",
            "Sam\r\nSysop\r\nNight Owl\r\n7 Rbbs-pc 16.1\r\n0\r\nYES\r\n7\r\n0\r\n0\r\n7\r\nYES\r\nYES\r\nYES\r\n"
            "1024\r\n1024\r\n0\r\n7\r\n15\r\nYES\r\n");
  writeFile(dir / "DORINFO1.DEF",
            "Night Owl\r\nSam\r\nSysop\r\nCOM1\r\n19200 BAUD,N,8,1\r\n \r\nmary\r\njones\r\nSpringfield\r\n2\r\n30\r\n60\r\n");
}

TEST(DorinfoVisit, ACallerOnStandardInputAndOutputPlaysAndQuits) {
  testing::TempDir game;
  testing::TempDir scratch;
  prepareGame(game.path());
  const std::filesystem::path errors = scratch.path() / "errors";

  Door door(game.path(), {kDoorProgram, "1"}, errors);
  ASSERT_TRUE(door.started());
  ASSERT_TRUE(door.waitFor("(-*-)")) << door.plain();
  door.type("x");
  ASSERT_TRUE(door.waitFor("Do you wish to take control of it? ")) << door.plain();
  door.type("Y");
  ASSERT_TRUE(door.waitFor("Department [A,D,E,H,I,M,N,P,Q,S,W,?] ")) << door.plain();
  door.type("Q");
  ASSERT_TRUE(door.waitFor("Are you sure? ")) << door.plain();
  door.type("Y");
  EXPECT_EQ(door.finish(), 0);

  std::string said = door.plain();
  EXPECT_NE(said.find("* * * Saving * * *"), std::string::npos) << said;
  // ANSI colours for a caller of graphics value 2.
  EXPECT_NE(door.output().find("\x1b["), std::string::npos);
  // The door kit's own messages stay on the local side.
  for (const char* local : {"Realmholds door kit", "Initializing....", "Com port information", "Fossil",
                            "Configuration file"})
    EXPECT_EQ(said.find(local), std::string::npos) << local;
  EXPECT_EQ(fileText(errors), "");

  std::smatch offered;
  ASSERT_TRUE(std::regex_search(said, offered, std::regex("[\n\f]([^\n\f]+) is leaderless, and controls"))) << said;
  GameState state;
  state.directory = game.path();
  loadWorld(state);
  int ruled = 0;
  for (int n = 1; n <= kNations; ++n)
    if (state.nation(n).leaderName() == "Mary Jones #1") {
      ++ruled;
      EXPECT_EQ(state.nation(n).nationName(), offered[1].str());
    }
  EXPECT_EQ(ruled, 1);
  // The configuration was read, not replaced.
  EXPECT_EQ(fileText(game.path() / "Config.dor").substr(0, 5), "Sam\r\n");
}

TEST(DorinfoVisit, AMissingDropFileEndsWithNothingSentToTheCaller) {
  testing::TempDir game;
  testing::TempDir scratch;
  prepareGame(game.path());
  std::filesystem::remove(game.path() / "DORINFO1.DEF");
  const std::string before = fileText(game.path() / "NATIONS.RLM");

  Door door(game.path(), {kDoorProgram, "1"}, scratch.path() / "errors");
  ASSERT_TRUE(door.started());
  EXPECT_EQ(door.finish(), 0);
  EXPECT_EQ(door.output(), "");
  EXPECT_EQ(fileText(game.path() / "NATIONS.RLM"), before);
}

TEST(DorinfoVisit, AnUnknownOptionIsReportedOnStandardError) {
  testing::TempDir game;
  testing::TempDir scratch;
  prepareGame(game.path());
  Door door(game.path(), {kDoorProgram, "--colour", "1"}, scratch.path() / "errors");
  ASSERT_TRUE(door.started());
  EXPECT_EQ(door.finish(), 1);
  EXPECT_EQ(door.output(), "");
  EXPECT_EQ(fileText(scratch.path() / "errors"), "realmholds: Unknown option --colour\n");
}

}  // namespace
}  // namespace realm
