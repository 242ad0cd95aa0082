/*
 * Checks how the door's command line is split and how the paths it names are then used. A table
 * feeds argument lists to parseCommandLine and compares the parameters, options, line choice and
 * number of errors that come back. Two further cases fill a DoorOptions by hand: one makes its
 * relative paths absolute against a starting directory, the other changes into its game directory.
 * That change moves the whole process, so relative paths must be anchored before it to keep their
 * meaning.
 */
#include <gtest/gtest.h>

#include "door/start/command_line.hpp"
#include "door/start/door_options.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

// Options are read only up to the first argument that is not one; the rest is passed on unread. So
// "--game=/srv/realm", "1", "--utf8" gives the game directory and the parameters "1" and "--utf8",
// with utf8 still false.
TEST(ParseCommandLine, DoorOptionsAreTakenOutBeforeTheFirstParameter) {
  struct Row {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::string> parameters;
    // The first rows fill this by position: drop file, game directory, bulletins directory, utf8.
    // A field inserted among those four would shift their values.
    DoorOptions options;
    LineChoice line;
    // Only the number of errors is compared, not their wording. A rejected option leaves its field
    // at the default and reading goes on: "--dropfile", "x" counts one error and still yields the
    // parameter "x".
    std::size_t errors;
  };
  // The three forms of --utf8 replace one another: "--utf8=input" then "--utf8=auto" leaves
  // probeUtf8 alone set. An idle limit is accepted from 0 up to and including 2000000.
  const Row kRows[] = {
      {"a drop file in a node directory", {"--dropfile=/bbs/node1/door32.sys"}, {},
       {"/bbs/node1/door32.sys", std::nullopt, std::nullopt, false}, {}, 0},
      {"every option before the node parameter",
       {"--game=/srv/realm", "--utf8", "--dropfile=d/DOOR.SYS", "--line=fd:4", "1"}, {"1"},
       {"d/DOOR.SYS", "/srv/realm", std::nullopt, true}, {LineChoice::Kind::kDescriptor, 4, ""}, 0},
      {"options after the node parameter are parameters",
       {"--game=/srv/realm", "1", "--utf8", "--dropfile=d/DOOR.SYS", "--line=fd:4"},
       {"1", "--utf8", "--dropfile=d/DOOR.SYS", "--line=fd:4"}, {std::nullopt, "/srv/realm", std::nullopt, false}, {},
       0},
      {"the first parameter is the first one left", {"--utf8", "/L"}, {"/L"},
       {std::nullopt, std::nullopt, std::nullopt, true}, {}, 0},
      {"bulletins", {"--bulletins=out"}, {}, {std::nullopt, std::nullopt, "out", false}, {}, 0},
      {"the last of a repeated option counts", {"--game=a", "--game=b"}, {}, {std::nullopt, "b", std::nullopt, false}, {}, 0},
      {"an empty drop file path", {"--dropfile="}, {}, {}, {}, 1},
      {"an empty game directory", {"--game="}, {}, {}, {}, 1},
      {"an empty bulletins directory", {"--bulletins="}, {}, {}, {}, 1},
      {"--utf8 takes no other value", {"--utf8=yes"}, {}, {}, {}, 1},
      {"the terminal is asked", {"--utf8=auto"}, {}, {.probeUtf8 = true}, {}, 0},
      {"the last of --utf8 and --utf8=auto counts", {"--utf8=auto", "--utf8"}, {}, {.utf8 = true}, {}, 0},
      {"UTF-8 in only", {"--utf8", "--utf8=input"}, {}, {.utf8Input = true}, {}, 0},
      {"and the last counts again", {"--utf8=input", "--utf8=auto"}, {}, {.probeUtf8 = true}, {}, 0},
      {"the real name", {"--identity=real"}, {}, {.identityReal = true}, {}, 0},
      {"the login name", {"--identity=real", "--identity=login"}, {}, {}, {}, 0},
      {"an identity that is neither", {"--identity=alias"}, {}, {}, {}, 1},
      {"ANSI whatever the drop file says", {"--ansi"}, {}, {.ansi = true}, {}, 0},
      {"--ansi takes no value", {"--ansi=yes"}, {}, {}, {}, 1},
      {"--ansi after the node is a parameter", {"1", "--ansi"}, {"1", "--ansi"}, {}, {}, 0},
      {"an inactivity limit", {"--idle=90"}, {}, {.idleSeconds = 90}, {}, 0},
      {"no inactivity limit", {"--idle=0"}, {}, {.idleSeconds = 0}, {}, 0},
      {"the longest inactivity limit", {"--idle=2000000"}, {}, {.idleSeconds = 2000000},
       {}, 0},
      {"an inactivity limit too long", {"--idle=2000001"}, {}, {}, {}, 1},
      {"an inactivity limit that is no number", {"--idle=5m"}, {}, {}, {}, 1},
      {"a signed inactivity limit", {"--idle=-5"}, {}, {}, {}, 1},
      {"an empty inactivity limit", {"--idle="}, {}, {}, {}, 1},
      {"the spy, in a game directory", {"--spy", "--game=/srv/realm"}, {}, {.gameDirectory = "/srv/realm", .spy = true},
       {}, 0},
      {"--spy takes no value", {"--spy=yes"}, {}, {}, {}, 1},
      {"the sysop's own terminal", {"--console=terminal"}, {}, {.sysopWatch = SysopWatch::kTerminal}, {}, 0},
      {"a console that is no terminal", {"--console=pty"}, {}, {}, {}, 1},
      {"a console without its value", {"--console"}, {}, {}, {}, 1},
      {"an option without its = is unknown", {"--dropfile", "x"}, {"x"}, {}, {}, 1},
      {"the usage", {"--help"}, {}, {.help = true}, {}, 0},
      {"the usage, the short way", {"-h"}, {}, {.help = true}, {}, 0},
      {"the usage, the DOS way", {"-?", "--game=g"}, {}, {.gameDirectory = "g", .help = true}, {}, 0},
      {"-h after the node is a parameter", {"1", "-h"}, {"1", "-h"}, {}, {}, 0},
      {"the version", {"--version"}, {}, {.version = true}, {}, 0},
      {"how to call the BBS, for the world page", {"--connect=telnet bbs.example.org 2323", "--bulletins=out"}, {},
       {.bulletinsDirectory = "out", .connect = "telnet bbs.example.org 2323"}, {}, 0},
      {"an empty connect line", {"--connect="}, {}, {}, {}, 1},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    CommandLine parsed = parseCommandLine(row.arguments);
    EXPECT_EQ(parsed.parameters, row.parameters);
    EXPECT_EQ(parsed.options, row.options);
    EXPECT_EQ(parsed.line, row.line);
    EXPECT_EQ(parsed.errors.size(), row.errors);
  }
}

TEST(AnchorDoorPaths, RelativePathsNameWhatTheyNamedWhereTheDoorStarted) {
  DoorOptions options{"node1/door32.sys", "game", "/var/bulletins", false};
  anchorDoorPaths(options, "/home/bbs");
  EXPECT_EQ(options.dropFile, std::filesystem::path("/home/bbs/node1/door32.sys"));
  EXPECT_EQ(options.gameDirectory, std::filesystem::path("/home/bbs/game"));
  EXPECT_EQ(options.bulletinsDirectory, std::filesystem::path("/var/bulletins"));  // already absolute
}

TEST(EnterGameDirectory, EntersItOrSaysWhy) {
  testing::TempDir dir;
  // The working directory belongs to the process, so it is kept here and put back at the end for
  // tests that run later in the same program.
  const std::filesystem::path before = std::filesystem::current_path();
  EXPECT_EQ(enterGameDirectory(DoorOptions{}), std::nullopt);  // no --game: stays
  EXPECT_EQ(std::filesystem::current_path(), before);
  DoorOptions missing;
  missing.gameDirectory = dir.path() / "absent";
  std::optional<std::string> error = enterGameDirectory(missing);
  ASSERT_TRUE(error.has_value());
  // Only the start is compared, because the reason after the colon is left open; a mismatch prints
  // the whole message.
  EXPECT_TRUE(error->starts_with("Can't enter the game directory " + (dir.path() / "absent").string() + ": ")) << *error;
  EXPECT_EQ(std::filesystem::current_path(), before);
  DoorOptions present;
  present.gameDirectory = dir.path();
  EXPECT_EQ(enterGameDirectory(present), std::nullopt);
  // The system reports the working directory with symbolic links resolved, so a temporary
  // directory reached through a link would not compare equal without canonical().
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir.path()));
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace realm
