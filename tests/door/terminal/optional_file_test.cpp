// A text file the sysop may leave out (the message of the day): shown as
// the help files are when the game directory holds it with anything in it;
// nothing at all otherwise, and never a FIFO, a directory or a file reached
// through a symbolic link.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "door/door_rig.hpp"

namespace realm {
namespace {

using testing::DoorRig;

TEST(ShowFileIfAny, ShowsTheVariantOfTheGraphicsLevelAsTheHelpFilesAre) {
  DoorRig rig;
  rig.terminal.setPagingOn(true);
  rig.writeFile("MOTD", "Plain\r\n");
  rig.writeFile("MOTDC", "\x1b[31mColour\x1b[0m\r\n\x1a" "SAUCE00");
  EXPECT_TRUE(rig.terminal.showFileIfAny("MOTD"));
  EXPECT_EQ(rig.line.all(), "\x1b[31mColour\x1b[0m\r\n");
  EXPECT_EQ(rig.row(1), "Colour");
  EXPECT_TRUE(rig.terminal.pagingOn());
  EXPECT_FALSE(rig.terminal.ansiLocal());
}

TEST(ShowFileIfAny, NothingAtAllForAFileThatIsMissingEmptyOrNoneOfTheDirectorysOwn) {
  const struct {
    const char* label;
    void (*make)(DoorRig&);
  } kCases[] = {
      {"no file", [](DoorRig&) {}},
      {"an empty file", [](DoorRig& rig) { rig.writeFile("MOTD", ""); }},
      {"a text ended at once", [](DoorRig& rig) { rig.writeFile("MOTD", "\x1a" "SAUCE00"); }},
      {"a FIFO", [](DoorRig& rig) { ASSERT_EQ(::mkfifo((rig.dir.path() / "MOTD").c_str(), 0600), 0); }},
      {"a directory", [](DoorRig& rig) { std::filesystem::create_directory(rig.dir.path() / "MOTD"); }},
      {"a symbolic link out of the directory",
       [](DoorRig& rig) { std::filesystem::create_symlink("/etc/passwd", rig.dir.path() / "MOTD"); }},
      {"a symbolic link to a file beside it",
       [](DoorRig& rig) {
         rig.writeFile("NOTES", "Not the message.\r\n");
         std::filesystem::create_symlink("NOTES", rig.dir.path() / "MOTD");
       }},
      {"the error file stands in for no optional file", [](DoorRig& rig) { rig.writeFile("ERROR", "No such.\r\n"); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    DoorRig rig;
    c.make(rig);
    EXPECT_FALSE(rig.terminal.showFileIfAny("MOTD"));
    EXPECT_EQ(rig.line.all(), "");
    EXPECT_EQ(rig.row(1), "");
  }
}

}  // namespace
}  // namespace realm
