#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "door/line/line_choice.hpp"
#include "door/start/door_options.hpp"

// The door's command line: the Linux options (beginning with "--") that
// choose the caller's line and the rest, then the BBS's parameters. Options
// stand before the first parameter; from it on, or after a "--", every word
// is a parameter, whatever it begins with.

namespace realm {

struct CommandLine {
  // The parameters the door kit examines, in order: every word from the
  // first that is no option (or from the one after "--") on.
  std::vector<std::string> parameters;
  LineChoice line;
  // --dropfile, --game, --utf8 and --bulletins.
  DoorOptions options;
  // One line for each option that could not be used.
  std::vector<std::string> errors;
};

// `arguments` without the program's own name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// What the first parameter asks for.
enum class StartMode {
  kSetup,        // "/C" or "/c": the setup editor, then the program ends
  kLocal,        // "/L" or "/l": the sysop plays at the keyboard
  kMaintenance,  // a maintenance word in any case: the pseudo-caller SYSTEM MAINT
  kDropFile,     // anything else, or nothing: the BBS's drop file
};
StartMode startMode(const std::vector<std::string>& parameters);

// "/M", "/LIST", "/SCAN", ... "/HELP", compared after upper-casing.
bool isMaintenanceWord(std::string_view parameter);

}  // namespace realm
