// A FIFO where the door expects Config.dor or a drop file: the door goes on
// at once as if the file were missing, never waiting in open() for a writer.
// Each call runs in a forked child, so a door that would wait fails the
// case instead of hanging the test.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "door/common/door_caller.hpp"
#include "door/config/door_config.hpp"
#include "door/config/door_config_io.hpp"
#include "door/dropfiles/drop_file_path.hpp"
#include "door/dropfiles/drop_files.hpp"
#include "door/local_script.hpp"
#include "door/start/busy_caller.hpp"
#include "door/start/command_line.hpp"
#include "platform/files/runtime_error.hpp"
#include "support/fixture.hpp"
#include "support/child_process.hpp"

namespace realm {
namespace {

constexpr int kLimitMs = 5000;

void makeFifo(const std::filesystem::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FifoInsteadOfConfigDor, CountsAsMissingAndIsReplacedByTheDefaults) {
  testing::TempDir dir;
  makeFifo(dir.path() / kConfigFileName);
  testing::ChildEnd end = testing::runInChild(
      [&] {
        testing::LocalScript local;
        DoorConfig config = blankDoorConfig();
        readConfig(config, local.teletype, dir.path());
        if (local.shown != "Configuration file [Config.dor] not found, creating new one.\r\n") return 1;
        return config.bbsType == 1 && config.comPort == 1 && config.statusLine ? 0 : 2;
      },
      kLimitMs);
  EXPECT_TRUE(end.exitedWith(0)) << testing::describe(end);
  ASSERT_TRUE(std::filesystem::is_regular_file(dir.path() / kConfigFileName));  // never read a FIFO here
  EXPECT_TRUE(fileText(dir.path() / kConfigFileName).starts_with("ARLEN\r\nHOBART\r\n"));
}

// Every drop file reader meets the FIFO as it meets a missing file: its
// missing-file line and exit code 0, or for the RBBS-PC "messages" file the
// run-time error of a missing file.
TEST(FifoInsteadOfADropFile, GivesTheMissingFileMessage) {
  struct Row {
    const char* fifo;   // made in the game directory
    int type;           // configured BBS type
    bool givenByPath;   // named with --dropfile= instead of found by type
    const char* shown;  // the last line shown; empty: the run-time error 2
  };
  const Row kRows[] = {
      {"KELPDOOR", kBbsKelp, false, "\a\aError in opening \"Kelpdoor\""},
      {"PCBOARD.SYS", kBbsPcBoard, false, "\a\a\aCan't read system file PCBOARD.SYS\a\a\a"},
      {"DORINFO1.DEF", kBbsRbbs16, false, "Can't open DORINFO1.DEF"},
      {"messages", kBbsRbbs15, false, ""},
      {"DOOR32.SYS", kBbsKelp, true, "Can't open {path}"},
      {"DORINFO2.DEF", kBbsKelp, true, "Can't open {path}"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.fifo);
    testing::TempDir dir;
    const std::filesystem::path fifo = dir.path() / row.fifo;
    makeFifo(fifo);
    std::string expected = row.shown;
    if (std::size_t at = expected.find("{path}"); at != std::string::npos) expected.replace(at, 6, fifo.string());
    testing::ChildEnd end = testing::runInChild(
        [&] {
          testing::LocalScript local;
          DoorCaller caller;
          try {
            if (row.givenByPath)
              readDropFile({row.type, {"1"}, {}, fifo}, caller, local.teletype);
            else
              readDropFile({row.type, {"1"}, dir.path()}, caller, local.teletype);
            return 1;  // read as if it were a file
          } catch (const ProgramExit& exit) {
            if (exit.code() != 0) return 2;
            std::vector<std::string> lines = local.lines();
            return !expected.empty() && !lines.empty() && lines.back() == expected ? 0 : 3;
          } catch (const RuntimeError& error) {
            return expected.empty() && error.code() == ENOENT && error.where() == "messages" ? 0 : 4;
          }
        },
        kLimitMs);
    EXPECT_TRUE(end.exitedWith(0)) << testing::describe(end);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  }
}

// A second copy looking for the caller's socket in Config.dor and DOOR32.SYS
// finds none and tells the busy caller on standard output.
TEST(FifoInsteadOfADropFile, TheBusyLineGoesToStandardOutput) {
  DescriptorProbe probe{[](int fd) { return fd == 5; }, [](int fd) { return fd == 5; }};
  struct Row {
    const char* what;
    const char* fifo;
    std::vector<std::string> arguments;
  };
  const Row kRows[] = {
      {"Config.dor", "Config.dor", {}},
      {"--dropfile= DOOR32.SYS", "DOOR32.SYS", {"--dropfile={dir}/DOOR32.SYS"}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    testing::TempDir dir;
    makeFifo(dir.path() / row.fifo);
    std::vector<std::string> arguments = row.arguments;
    for (std::string& argument : arguments)
      if (std::size_t at = argument.find("{dir}"); at != std::string::npos) argument.replace(at, 5, dir.path().string());
    testing::ChildEnd end = testing::runInChild(
        [&] { return busyCallerDescriptor(parseCommandLine(arguments), dir.path(), probe) == STDOUT_FILENO ? 0 : 1; },
        kLimitMs);
    EXPECT_TRUE(end.exitedWith(0)) << testing::describe(end);
  }
}

}  // namespace
}  // namespace realm
