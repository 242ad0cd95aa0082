/*
 * Checks how a drop file is chosen, found and read: by the configured BBS type in the game
 * directory, or by a path from the command line, whose name can override that type. The tests
 * write small files into a temporary directory, pass a request to readDropFile, and compare the
 * DoorCaller it fills and the teletype output. Two kinds of failure are kept apart: a missing drop
 * file ends the program through ProgramExit with code 0, while a short record or a missing
 * messages file throws RuntimeError. One test goes through doorStart instead.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "door/config/door_config.hpp"
#include "door/config/door_config_io.hpp"
#include "door/dropfiles/drop_file_path.hpp"
#include "door/dropfiles/drop_files.hpp"
#include "door/local_script.hpp"
#include "door/start/door_start.hpp"
#include "platform/files/runtime_error.hpp"
#include "support/fakes.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

using testing::LocalScript;
using testing::TempDir;

// Ends every line with CR LF, the last one too; binary mode keeps the two bytes as written on any
// platform. The stream closes on return, so the file is complete before a read starts.
void writeLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
}

// The text comes to 36 characters and, with 11 line ends of two bytes, 58 bytes as writeLines
// stores it. That is shorter than the 69-byte KELPDOOR and 128-byte PCBOARD.SYS records, which the
// short-record test below depends on; 11 more characters would fill the KELPDOOR record and spoil
// its rows.
const std::vector<std::string> kDoor32{"2", "9", "57600", "Synchronet", "3", "Ann Lee", "annie", "20", "33", "1", "4"};
// Gives no node number, so the nodeNumber expected after reading it has to come from the file's
// name or the first parameter.
const std::vector<std::string> kDorinfo{"BBS", "S", "Y", "COM1", "9600 BAUD,N,8,1", "", "Bo", "Dee", "Town", "0", "5", "25"};

// Runs the read, giving the exit code when it ended the program.
template <typename Read>
std::optional<int> ending(Read read) {
  try {
    read();
  } catch (const ProgramExit& end) {
    return end.code();
  }
  // An empty result compares unequal to 0, so a read that returns normally is not mistaken for an
  // end with code 0.
  return std::nullopt;
}

TEST(DropFileTypeOf, NamesInAnyCase) {
  struct Row {
    const char* name;
    int type;
  };
  // The fallback handed in is kBbsQuick, which none of the known names stands for, so a name that
  // went unrecognised could not pass by luck. DOOR32.SYS.bak shows that the whole name counts and
  // not its beginning.
  const Row kRows[] = {
      {"DOOR32.SYS", kBbsDoor32},   {"door32.sys", kBbsDoor32},  {"Door32.Sys", kBbsDoor32},
      {"DOOR.SYS", kBbsDoorSys},    {"door.sys", kBbsDoorSys},   {"PCBOARD.SYS", kBbsPcBoard},
      {"pcboard.sys", kBbsPcBoard}, {"KELPDOOR", kBbsKelp},      {"kelpdoor", kBbsKelp},
      {"DORINFO1.DEF", kBbsRbbs16}, {"dorinfo12.def", kBbsRbbs16}, {"DORINFO.DEF", kBbsRbbs16},
      {"caller.txt", kBbsQuick},    // any other name: the configured type (here 3)
      {"DOOR32.SYS.bak", kBbsQuick},
  };
  for (const Row& row : kRows) EXPECT_EQ(dropFileTypeOf(row.name, kBbsQuick), row.type) << row.name;
}

// The stages build on one another: no file, then door32.sys alone, found for the capitals, then
// the exact spelling beside it, which wins. They need a file system that tells letter case apart,
// or the second writeLines would overwrite the first file.
TEST(FindFileAnyCase, ExactNameFirstThenAnyCase) {
  TempDir dir;
  EXPECT_EQ(findFileAnyCase(dir.path(), "DOOR32.SYS"), std::nullopt);
  writeLines(dir.path() / "door32.sys", kDoor32);
  EXPECT_EQ(findFileAnyCase(dir.path(), "DOOR32.SYS"), dir.path() / "door32.sys");
  writeLines(dir.path() / "DOOR32.SYS", kDoor32);
  EXPECT_EQ(findFileAnyCase(dir.path(), "DOOR32.SYS"), dir.path() / "DOOR32.SYS");
  std::filesystem::create_directory(dir.path() / "door.sys");  // a directory is not a drop file
  EXPECT_EQ(findFileAnyCase(dir.path(), "DOOR.SYS"), std::nullopt);
}

TEST(ReadDropFile, TypesEightAndNineFindTheirFileInAnyCase) {
  TempDir dir;
  writeLines(dir.path() / "door32.sys", kDoor32);
  // Ten lines, the name on the last: COM3: gives port 3, and Cy Young is split and put in capitals
  // as CY and YOUNG.
  writeLines(dir.path() / "Door.Sys", {"COM3:", "2400", "", "1", "", "", "", "", "", "Cy Young"});
  LocalScript local;
  DoorCaller door32;
  // The request's last member is left out, so no file is named and the type alone picks between
  // the two files in the directory.
  readDropFile({kBbsDoor32, {}, dir.path()}, door32, local.teletype);
  EXPECT_EQ(door32.firstName, "ANNIE");  // the login name
  EXPECT_EQ(door32.lineHandle, 9);
  EXPECT_TRUE(door32.telnetLine);
  EXPECT_EQ(door32.nodeNumber, 4);
  DoorCaller doorSys;
  readDropFile({kBbsDoorSys, {}, dir.path()}, doorSys, local.teletype);
  EXPECT_EQ(doorSys.firstName, "CY");
  EXPECT_EQ(doorSys.lastName, "YOUNG");
  EXPECT_EQ(doorSys.comPort, 3);
  EXPECT_EQ(local.shown, "");
}

TEST(ReadDropFile, AMissingDoor32OrDoorSysEndsTheProgramWithItsName) {
  // Each type gets an empty directory, so no neighbouring drop file can add advice and the whole
  // output is the one line.
  for (int type : {kBbsDoor32, kBbsDoorSys}) {
    TempDir dir;
    LocalScript local;
    DoorCaller caller;
    EXPECT_EQ(ending([&] { readDropFile({type, {}, dir.path()}, caller, local.teletype); }), 0);
    EXPECT_EQ(local.shown, type == kBbsDoor32 ? "Can't open DOOR32.SYS\r\n" : "Can't open DOOR.SYS\r\n");
  }
}

TEST(ReadDropFileNamed, TheKindComesFromTheNameInANodeDirectory) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "node3");
  writeLines(dir.path() / "node3" / "door32.sys", kDoor32);
  writeLines(dir.path() / "node3" / "dorinfo3.def", kDorinfo);
  LocalScript local;

  DoorCaller door32;
  // Configured for KELPDOOR, but the name says DOOR32.SYS.
  readDropFile({kBbsKelp, {}, {}, dir.path() / "node3" / "door32.sys"}, door32, local.teletype);
  EXPECT_EQ(door32.firstName, "ANNIE");  // the login name
  EXPECT_EQ(door32.lastName, "");
  // 57600 is more than a signed 16-bit number can hold; the rate stops at the largest, 32767,
  // where wrapping would have given -7936.
  EXPECT_EQ(door32.baudRate, 32767);
  EXPECT_EQ(door32.lineHandle, 9);

  DoorCaller dorinfo;
  // The node is the 3 of the name, not the parameter.
  readDropFile({kBbsKelp, {"7"}, {}, dir.path() / "node3" / "dorinfo3.def"}, dorinfo, local.teletype);
  EXPECT_EQ(dorinfo.nodeNumber, 3);
  EXPECT_EQ(dorinfo.firstName, "BO");
  EXPECT_EQ(dorinfo.timeAllowed, 25);
  EXPECT_EQ(local.shown, "");
}

TEST(ReadDropFileNamed, TheNamedFileIsFoundInAnyLetterCase) {
  TempDir dir;
  // The BBS wrote capitals; the sysop's command line names small letters.
  writeLines(dir.path() / "DOOR32.SYS", kDoor32);
  LocalScript local;
  DoorCaller caller;
  readDropFile({kBbsKelp, {}, {}, dir.path() / "door32.sys"}, caller, local.teletype);
  EXPECT_EQ(caller.firstName, "ANNIE");
  EXPECT_EQ(local.shown, "");
  // The exact name first, even where another spelling sorts before it.
  writeLines(dir.path() / "Door32.sys", {"2", "9", "57600", "Synchronet", "3", "Bo Dee", "bo", "20", "33", "1", "4"});
  DoorCaller exact;
  readDropFile({kBbsKelp, {}, {}, dir.path() / "Door32.sys"}, exact, local.teletype);
  EXPECT_EQ(exact.firstName, "BO");
}

// The same caller.32 is read twice, as a DOOR32.SYS and as WWIV, which shows that the configured
// type and not the contents decides how a file with an unknown name is treated.
TEST(ReadDropFileNamed, AnotherNameIsReadAsTheConfiguredType) {
  TempDir dir;
  writeLines(dir.path() / "caller.def", kDorinfo);
  writeLines(dir.path() / "caller.32", kDoor32);
  LocalScript local;
  DoorCaller dorinfo;
  readDropFile({kBbsRbbs16, {"2"}, {}, dir.path() / "caller.def"}, dorinfo, local.teletype);
  EXPECT_EQ(dorinfo.firstName, "BO");
  EXPECT_EQ(dorinfo.nodeNumber, 2);  // no node in the name: the first parameter
  DoorCaller door32;
  readDropFile({kBbsDoor32, {}, {}, dir.path() / "caller.32"}, door32, local.teletype);
  EXPECT_EQ(door32.firstName, "ANNIE");  // the login name
  DoorCaller wwiv;
  readDropFile({kBbsWwiv, {}, {}, dir.path() / "caller.32"}, wwiv, local.teletype);
  EXPECT_EQ(wwiv, DoorCaller{});  // WWIV reads nothing, wherever
}

TEST(ReadDropFileNamed, AMissingFileEndsTheProgramNamingThePath) {
  TempDir dir;
  struct Row {
    const char* name;
    int configured;
    std::string shown;  // after the directory's path
  };
  // None of the configured types is the one the name stands for, so the wording shows which reader
  // was picked: PCBOARD.SYS and KELPDOOR have messages of their own, bells included.
  const Row kRows[] = {
      {"door32.sys", kBbsKelp, "Can't open {dir}/door32.sys\r\n"},
      {"DORINFO1.DEF", kBbsKelp, "Can't open {dir}/DORINFO1.DEF\r\n"},
      {"PCBOARD.SYS", kBbsKelp, "\a\a\aCan't read system file {dir}/PCBOARD.SYS\a\a\a\r\n"},
      {"KELPDOOR", kBbsRbbs16, "Opening file \"{dir}/KELPDOOR\"\r\n\a\aError in opening \"{dir}/KELPDOOR\"\r\n"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    LocalScript local;
    DoorCaller caller;
    EXPECT_EQ(ending([&] { readDropFile({row.configured, {}, {}, dir.path() / row.name}, caller, local.teletype); }), 0);
    std::string expected = row.shown;
    for (std::size_t at; (at = expected.find("{dir}")) != std::string::npos;)
      expected.replace(at, 5, dir.path().string());
    EXPECT_EQ(local.shown, expected);
  }
}

TEST(ReadDropFileNamed, AShortPcBoardFileIsARunTimeError) {
  TempDir dir;
  // 100 bytes fall short of the 128-byte PCBOARD.SYS record, so the first record, number 0, cannot
  // be filled.
  std::ofstream(dir.path() / "pcboard.sys", std::ios::binary) << std::string(100, ' ');
  LocalScript local;
  DoorCaller caller;
  try {
    readDropFile({kBbsKelp, {}, {}, dir.path() / "pcboard.sys"}, caller, local.teletype);
    ADD_FAILURE() << "no run-time error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), kShortRead);
    EXPECT_EQ(error.where(), "pcboard.sys record 0");
  }
}

TEST(DoorStart, TheDropFileOnTheCommandLineIsReadInsteadOfTheConfiguredOne) {
  TempDir dir;
  DoorConfig configured;
  configured.bbsType = kBbsRbbs16;  // a DORINFO1.DEF would be looked for in the game directory
  // No DORINFO1.DEF is written, so the start gets to a caller only if the command-line path is
  // used in place of type 7 and the parameter 1.
  std::ofstream(dir.path() / "Config.dor", std::ios::binary) << configFileBytes(configured);
  std::filesystem::create_directory(dir.path() / "node2");
  writeLines(dir.path() / "node2" / "door32.sys", kDoor32);
  LocalScript local;
  testing::FakeClock clock;
  DoorLineControl line;
  DoorConfig config = blankDoorConfig();
  DoorCaller caller;
  DoorStart start{config, caller, local.teletype, clock, line, {"1"}, dir.path(), dir.path() / "node2" / "door32.sys"};
  doorStart(start);
  EXPECT_EQ(caller.firstName, "ANNIE");
  EXPECT_EQ(caller.lineHandle, 9);
  EXPECT_TRUE(caller.ansiCapable);
  EXPECT_NE(local.shown.find("         User: ANNIE \r\n"), std::string::npos) << local.shown;
}

// The stop is a RuntimeError whose report stays the plain run-time line, while the advice travels
// separately. Advice is due when the configured type chose the record; the last row's name
// kelpdoor overrides type 8, so setting another type would change nothing and no advice is
// expected.
TEST(ReadDropFile, AFileTooShortForTheConfiguredRecordSaysWhichTypeAndHowToChangeIt) {
  struct Row {
    int configured;
    const char* file;
    bool named;          // given with --dropfile rather than found in the game directory
    const char* advice;  // after the file's name; empty: the run-time report alone
  };
  const Row kRows[] = {
      // A BBS's node-named DOOR32.SYS read as the default type 1.
      {kBbsKelp, "door32_node1.sys", true,
       " is too short for the 69-byte KELPDOOR record that Config.dor's BBS type 1 (Kelpbbs 2.0) reads: set the "
       "file's type with realmholds /C (8 DOOR32.SYS, 9 DOOR.SYS), or name the file DOOR32.SYS or DOOR.SYS for "
       "--dropfile."},
      {kBbsPcBoard, "node1.sys", true,
       " is too short for the 128-byte PCBOARD.SYS record that Config.dor's BBS type 4 (PcBoard 12.0) reads: set "
       "the file's type with realmholds /C (8 DOOR32.SYS, 9 DOOR.SYS), or name the file DOOR32.SYS or DOOR.SYS for "
       "--dropfile."},
      // In the game directory the type names the file: only /C helps.
      {kBbsKelp, "KELPDOOR", false,
       " is too short for the 69-byte KELPDOOR record that Config.dor's BBS type 1 (Kelpbbs 2.0) reads: set the "
       "file's type with realmholds /C (8 DOOR32.SYS, 9 DOOR.SYS)."},
      // The file's own name chose the type: a damaged file, not a wrong type.
      {kBbsDoor32, "kelpdoor", true, ""},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.file);
    TempDir dir;
    writeLines(dir.path() / row.file, kDoor32);
    const std::filesystem::path path = dir.path() / row.file;
    const DropFileRequest request{row.configured, {}, dir.path(), row.named ? std::optional(path) : std::nullopt};
    LocalScript local;
    DoorCaller caller;
    try {
      readDropFile(request, caller, local.teletype);
      ADD_FAILURE() << "read without a stop";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), kShortRead);
      EXPECT_EQ(error.report(), "Runtime error 100 at " + std::string(row.file) + " record 0.");
      // The advice repeats the whole path for a named file, but the bare name for one found in the
      // game directory; the report above has the bare name in both cases.
      const std::string shownName = row.named ? path.string() : std::string(row.file);
      EXPECT_EQ(error.advice(), *row.advice ? shownName + row.advice : "");
    }
  }
}

TEST(ReadDropFile, AMissingFileBesideADropFileOfAnotherTypeSaysWhichTypeReadsIt) {
  struct Row {
    int configured;
    // Settles which DORINFO file belongs to this node: with 2, dorinfo2.def is its own and worth
    // pointing out; with 1, DORINFO2.DEF is another node's.
    std::vector<std::string> parameters;
    const char* present;  // the one drop file in the game directory
    bool named;           // --dropfile names the missing file instead
    const char* lastLine;
  };
  const Row kRows[] = {
      {kBbsKelp, {}, "door32.sys", false,
       "The game directory holds door32.sys, the drop file of BBS type 8 (Door32.sys), but Config.dor gives type 1 "
       "(Kelpbbs 2.0): set the type with realmholds /C."},
      {kBbsDoor32, {}, "DOOR.SYS", false,
       "The game directory holds DOOR.SYS, the drop file of BBS type 9 (Door.sys), but Config.dor gives type 8 "
       "(Door32.sys): set the type with realmholds /C."},
      {kBbsDoorSys, {"2"}, "dorinfo2.def", false,
       "The game directory holds dorinfo2.def, the drop file of BBS type 7 (Rbbs-pc 16.1+), but Config.dor gives "
       "type 9 (Door.sys): set the type with realmholds /C."},
      // Another node's DORINFO file is no sign of a wrong type.
      {kBbsRbbs16, {"1"}, "DORINFO2.DEF", false, "Can't open DORINFO1.DEF"},
      // A file named on the command line is looked for there alone.
      {kBbsDoor32, {}, "DOOR.SYS", true, "Can't open {named}"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.lastLine);
    TempDir dir;
    writeLines(dir.path() / row.present, kDorinfo);
    // The node directory is never created, so nothing lies beside the named file, and the DOOR.SYS
    // in the game directory must not be mentioned.
    const std::filesystem::path named = dir.path() / "node" / "door32.sys";
    const DropFileRequest request{row.configured, row.parameters, dir.path(),
                                  row.named ? std::optional(named) : std::nullopt};
    LocalScript local;
    DoorCaller caller;
    EXPECT_EQ(ending([&] { readDropFile(request, caller, local.teletype); }), 0);
    std::string last = row.lastLine;
    if (const std::size_t at = last.find("{named}"); at != std::string::npos) last.replace(at, 7, named.string());
    ASSERT_FALSE(local.lines().empty());
    EXPECT_EQ(local.lines().back(), last) << local.shown;
  }
}

// Type 2 wants a file called messages, and its absence raises a RuntimeError instead of ending
// with a Can't open line. The hint about DOOR32.SYS therefore has to travel in the exception's
// advice, next to an unchanged report.
TEST(ReadDropFile, AMissingMessagesFileBesideADoor32SaysSoBeforeTheReport) {
  TempDir dir;
  writeLines(dir.path() / "DOOR32.SYS", kDoor32);
  LocalScript local;
  DoorCaller caller;
  try {
    readDropFile({kBbsRbbs15, {}, dir.path()}, caller, local.teletype);
    ADD_FAILURE() << "read without a stop";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.report(), "Runtime error 2 at messages.");
    EXPECT_EQ(error.advice(),
              "The game directory holds DOOR32.SYS, the drop file of BBS type 8 (Door32.sys), but Config.dor gives "
              "type 2 (Rbbs-pc 15.1): set the type with realmholds /C.");
  }
}

}  // namespace
}  // namespace realm
