#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "door/common/door_caller.hpp"
#include "door/common/local_teletype.hpp"

// The BBS's drop file: the caller's particulars the BBS leaves behind when
// it starts the door. readDropFile is the one way in: drop_file_path picks
// the file, and each type's reader, in a file of its own, is a pure
// function of the bytes (or lines, or parameters) it is given.

namespace realm {

// What a start knows of its drop file before reading it.
struct DropFileRequest {
  int configuredType = 0;                // Config.dor's BBS type
  std::vector<std::string> parameters;   // the command line's parameters
  std::filesystem::path directory = ".";  // the game directory
  // --dropfile=PATH: the file read instead of the configured type's file.
  std::optional<std::filesystem::path> dropFile = std::nullopt;
  bool identityFromRealName = false;  // --identity=real: the names from the BBS's real name
  bool ansi = false;                  // --ansi: ANSI colour, whatever graphics the file gives
};

// Fills `caller` with what the drop file gives; the reader's messages go to
// the local teletype. The file is the one chooseDropFile picks. The caller
// is filled in place because a read that ends keeps what it knew before
// the file was opened (the DORINFO node from the command line, for the
// visit's log line).
//
// A missing KELPDOOR, PCBOARD.SYS, DORINFO, DOOR32.SYS or DOOR.SYS file ends
// the program (ProgramExit 0) after its message; a missing "messages" file
// or a record too short for its type throws RuntimeError. When the
// configured type cannot read the file, or its file is missing from the
// game directory but a drop file of another type is there, a line of
// advice says so (drop_file_advice). Types 5, 6 and any type without a
// reader read nothing.
void readDropFile(const DropFileRequest& request, DoorCaller& caller, LocalTeletype& local);

}  // namespace realm
