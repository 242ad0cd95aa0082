#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "door/common/door_caller.hpp"
#include "door/common/local_console.hpp"
#include "door/dropfiles/dorinfo_def.hpp"
#include "door/dropfiles/kelpdoor.hpp"
#include "door/dropfiles/pcboard_sys.hpp"
#include "door/dropfiles/quickbbs_parameters.hpp"
#include "door/dropfiles/rbbs_messages.hpp"

// The BBS's drop files: the caller's particulars the BBS leaves behind when
// it starts the door. Each reader, in a file of its own, is a pure function
// of the bytes (or lines, or parameters) it is given; readDropFile does the
// file work around them.

namespace realm {

// Where a drop file is read from, and the names its messages give it.
struct DropFileSource {
  std::filesystem::path path;        // empty: a file never to be opened
  std::string shown;                 // the name in the local messages
  std::string recordName;            // the name in a run-time report
  std::optional<std::string> node;   // a DORINFO node taken from the file's own name
};

// The drop file of the BBS `type` as the game directory holds it.
DropFileSource dropFileInDirectory(int type, const std::vector<std::string>& parameters,
                                   const std::filesystem::path& directory);

// Reads the drop file of the BBS `type` from `source`: the reader's local
// messages, its ends, and the caller it gives.
void readDropFileFrom(int type, const DropFileSource& source, const std::vector<std::string>& parameters,
                      DoorCaller& caller, LocalConsole& local);

// Reads the drop file of the BBS `type` from `directory` into `caller`,
// writing the reader's messages on the local console. A missing KELPDOOR,
// PCBOARD.SYS or DORINFO file ends the program (ProgramExit 0) after its
// message; a missing "messages" file or a short record throws RuntimeError.
// Types 5, 6 and any type without a reader read nothing.
void readDropFile(int type, const std::vector<std::string>& parameters, DoorCaller& caller, LocalConsole& local,
                  const std::filesystem::path& directory = ".");

}  // namespace realm
