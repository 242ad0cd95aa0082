// Config.dor and the drop files are read at start-up, and only their first
// 64 KiB: a file of any size (a runaway log written in its place, a sparse
// file of gigabytes) costs the door no more memory or time than that. What
// lies beyond is never seen, so a line that only starts there is no line.

#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "door/config/door_config.hpp"
#include "door/config/door_config_io.hpp"
#include "door/start/busy_caller.hpp"
#include "platform/files/runtime_error.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

// A first line longer than what is read, then `rest` line by line.
void writeLongFile(const std::filesystem::path& path, const std::vector<std::string>& rest) {
  std::ofstream out(path, std::ios::binary);
  out << std::string(70000, 'X');
  for (const std::string& line : rest) out << "\r\n" << line;
  out << "\r\n";
}

TEST(LongStartUpFiles, ConfigDorIsReadNoFurtherThanItsFirst64KiB) {
  testing::TempDir dir;
  // Every line after the first lies beyond: the first number line that is
  // missing stops the visit, as in any damaged Config.dor.
  writeLongFile(dir.path() / kConfigFileName, {"HOBART", "BBS", "8", "1", "YES", "7", "0", "0", "7", "YES", "YES",
                                               "YES", "1024", "1024", "0", "7", "15", "YES"});
  try {
    readConfigFile(dir.path());
    ADD_FAILURE() << "read past the first 64 KiB";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.report(), "Runtime error 106 at Config.dor line 7.");
  }
}

TEST(LongStartUpFiles, TheBusyLinesDropFileIsReadNoFurtherThanItsFirst64KiB) {
  testing::TempDir dir;
  writeLongFile(dir.path() / "DOOR32.SYS", {"5", "38400", "BBS", "1", "Ann Lee", "", "10", "30", "1", "1"});
  // Descriptor 5 is a TCP socket the door was given; line 2 names it only
  // past the part that is read.
  const DescriptorProbe probe{[](int fd) { return fd == 5; }, [](int fd) { return fd == 5; }};
  EXPECT_EQ(busyCallerDescriptor(parseCommandLine({"--dropfile=" + (dir.path() / "DOOR32.SYS").string()}), dir.path(),
                                 probe),
            STDOUT_FILENO);
}

}  // namespace
}  // namespace realm
