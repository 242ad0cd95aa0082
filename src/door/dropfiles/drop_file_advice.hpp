#pragma once
#include <string>
#include <vector>

#include "door/dropfiles/drop_file_path.hpp"

// The one line of advice the sysop reads when the chosen drop file cannot
// be read as the configured BBS type.

namespace realm {

// When the configured type cannot read the file (too short for its
// record): the file, the type Config.dor names, and how to change it.
std::string unreadableDropFileAdvice(const DropFileChoice& choice);

// When the drop file looked for is missing, the drop file beside it the
// BBS most likely wrote, and what to give the door to read it: for a
// DORINFO file the one with a node number where none was given (or none
// where one was), the node to give; else, for a file --dropfile names,
// another type's file in that directory and the --dropfile= to give; else
// the drop file of another BBS type that the game directory holds
// (DOOR32.SYS, DOOR.SYS, the DORINFO file of the node, PCBOARD.SYS,
// KELPDOOR, in that order of preference), its type and how to change the
// configured one. Empty when there is none, or when the file is there.
std::string otherDropFileAdvice(const DropFileChoice& choice, const std::vector<std::string>& parameters);

}  // namespace realm
