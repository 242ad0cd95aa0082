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

// The drop file of another BBS type that the game directory holds (DOOR32.SYS,
// DOOR.SYS, the DORINFO file of the node, PCBOARD.SYS, KELPDOOR, in that
// order of preference) when the chosen type's file is not there: which
// file, its type and how to change the configured one. Empty when there is
// none, or when --dropfile named the file.
std::string otherDropFileAdvice(const DropFileChoice& choice, const std::vector<std::string>& parameters);

}  // namespace realm
