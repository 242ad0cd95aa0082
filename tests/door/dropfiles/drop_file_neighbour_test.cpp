// A drop file that is missing where the start looks for it, beside the one
// the BBS wrote instead: the start-up's last line names that file and what
// to give the door to read it.

#include <gtest/gtest.h>

#include <fstream>

#include "door/config/door_config.hpp"
#include "door/dropfiles/drop_files.hpp"
#include "door/local_script.hpp"
#include "platform/files/runtime_error.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

using testing::LocalScript;
using testing::TempDir;

// The same bytes go into the present file of every row, even those called DOOR32.SYS or door.sys,
// so the expected messages rest on the file's name and not on its contents.
const char kDorinfo[] = "BBS\r\nS\r\nY\r\nCOM1\r\n9600 BAUD\r\n\r\nBo\r\nDee\r\nTown\r\n0\r\n5\r\n25\r\n";

// Each row starts in a fresh directory with one file present and asks readDropFile for another;
// the read has to end the program, and the last line on the teletype is compared. The rows that
// expect a plain Can't open line matter as much as the others: they keep the advice from pointing
// at an unrelated file, such as DORINFO2.DEF when the parameter is 1.
TEST(MissingDropFile, TheFileBesideItIsNamedWithWhatToGiveTheDoor) {
  struct Row {
    const char* what;
    // Decides the type when the wanted name does not: node1.sys says nothing of its type, so
    // kBbsDoorSys makes it a DOOR.SYS. A name such as DOOR32.SYS overrides it, which is why those
    // rows can use kBbsKelp.
    int configured;
    std::vector<std::string> parameters;
    const char* present;  // in the game directory, or "node/NAME"
    const char* named;    // --dropfile=, in the game directory's "node"; empty: none
    const char* lastLine;  // {dir}: the game directory
  };
  const Row kRows[] = {
      {"a numbered DORINFO file and no node parameter", kBbsRbbs16, {}, "DORINFO1.DEF", "",
       "The game directory holds DORINFO1.DEF, the DORINFO file of node 1, but with no node number the door reads "
       "DORINFO.DEF: give the node number as the door's first parameter (realmholds 1; in the BBS's door command "
       "its node-number placeholder, %# in Synchronet)."},
      {"a numbered DORINFO file in small letters", kBbsRbbs16, {}, "dorinfo12.def", "",
       "The game directory holds dorinfo12.def, the DORINFO file of node 12, but with no node number the door "
       "reads DORINFO.DEF: give the node number as the door's first parameter (realmholds 12; in the BBS's door "
       "command its node-number placeholder, %# in Synchronet)."},
      {"an unnumbered DORINFO file and a node parameter", kBbsRbbs16, {"1"}, "DORINFO.DEF", "",
       "The game directory holds DORINFO.DEF, the DORINFO file with no node number, but the first parameter 1 asks "
       "for DORINFO1.DEF: start the door with no parameter."},
      {"another node's DORINFO file is no sign of a wrong node form", kBbsRbbs16, {"1"}, "DORINFO2.DEF", "",
       "Can't open DORINFO1.DEF"},
      {"a DORINFO name that holds no node number", kBbsRbbs16, {}, "DORINFO\x1b[2J.DEF", "",
       "Can't open DORINFO.DEF"},
      {"the named unnumbered DORINFO file beside a numbered one", kBbsKelp, {}, "node/DORINFO1.DEF", "DORINFO.DEF",
       "{dir}/node holds DORINFO1.DEF, not DORINFO.DEF: give --dropfile={dir}/node/DORINFO1.DEF, with the BBS's "
       "node-number placeholder (%# in Synchronet) for the 1."},
      {"the named numbered DORINFO file beside an unnumbered one", kBbsKelp, {}, "node/DORINFO.DEF", "DORINFO3.DEF",
       "{dir}/node holds DORINFO.DEF, not DORINFO3.DEF: give --dropfile={dir}/node/DORINFO.DEF."},
      {"a named DOOR32.SYS beside the BBS's door.sys", kBbsKelp, {}, "node/door.sys", "DOOR32.SYS",
       "{dir}/node holds door.sys, the drop file of BBS type 9 (Door.sys), not DOOR32.SYS: give "
       "--dropfile={dir}/node/door.sys."},
      {"a named DOOR.SYS beside the BBS's DOOR32.SYS", kBbsKelp, {}, "node/DOOR32.SYS", "door.sys",
       "{dir}/node holds DOOR32.SYS, the drop file of BBS type 8 (Door32.sys), not door.sys: give "
       "--dropfile={dir}/node/DOOR32.SYS."},
      {"a named file of the configured type beside a DOOR32.SYS", kBbsDoorSys, {}, "node/DOOR32.SYS", "node1.sys",
       "{dir}/node holds DOOR32.SYS, the drop file of BBS type 8 (Door32.sys), not node1.sys: give "
       "--dropfile={dir}/node/DOOR32.SYS."},
      {"a named file beside nothing of the kind", kBbsKelp, {}, "node/DOOR32.SYS.bak", "DOOR32.SYS",
       "Can't open {dir}/node/DOOR32.SYS"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    // Made for every row, since an output stream creates the file but not a missing directory
    // above it.
    std::filesystem::create_directory(dir.path() / "node");
    std::ofstream(dir.path() / row.present, std::ios::binary) << kDorinfo;
    // An empty name becomes no named file at all rather than the path of the node directory
    // itself, so the search then runs by type and parameters in the game directory.
    const std::string named = *row.named ? (dir.path() / "node" / row.named).string() : std::string();
    const DropFileRequest request{row.configured, row.parameters, dir.path(),
                                  named.empty() ? std::nullopt : std::optional<std::filesystem::path>(named)};
    LocalScript local;
    DoorCaller caller;
    try {
      readDropFile(request, caller, local.teletype);
      ADD_FAILURE() << "read without an end";
    } catch (const ProgramExit& end) {
      // A missing drop file is an orderly end with code 0; a normal return is what counts as the
      // failure.
      EXPECT_EQ(end.code(), 0);
    }
    std::string last = row.lastLine;
    // Runs until no {dir} is left, as the rows with --dropfile advice hold it twice: once for the
    // place searched and once in the option to give.
    for (std::size_t at; (at = last.find("{dir}")) != std::string::npos;) last.replace(at, 5, dir.path().string());
    // Stops the test before back() is called on an empty list, which would be undefined.
    ASSERT_FALSE(local.lines().empty());
    EXPECT_EQ(local.lines().back(), last) << local.shown;
  }
}

}  // namespace
}  // namespace realm
