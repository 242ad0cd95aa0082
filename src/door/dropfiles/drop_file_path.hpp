#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "door/common/door_caller.hpp"
#include "door/common/local_console.hpp"
#include "door/dropfiles/drop_files.hpp"

// Drop files where today's BBS programs leave them: in a node directory of
// their own, named in whatever letter case the BBS writes.

namespace realm {

// The regular file `name` in `directory`: that exact name if it exists,
// else the one whose name matches it in any letter case (of several, the
// first in byte order).
std::optional<std::filesystem::path> findFileAnyCase(const std::filesystem::path& directory, std::string_view name);

// The BBS type a drop file's name stands for, in any letter case:
// DOOR32.SYS 8, DOOR.SYS 9, DORINFOn.DEF 7, PCBOARD.SYS 4, KELPDOOR 1;
// any other name gives `configuredType`.
int dropFileTypeOf(std::string_view fileName, int configuredType);

// The drop file of a start and the BBS type it is read as: the file
// "--dropfile=PATH" names, as the type its name stands for (else the
// configured type; a DORINFOn.DEF name gives the node number n; with no
// file of that exact name, the one in the same directory whose name differs
// only in letter case, the first in byte order), or the configured type's
// file in the game directory.
struct DropFileChoice {
  int type = 0;
  bool typeConfigured = true;  // Config.dor's type, not the file's name, says how to read it
  bool named = false;          // --dropfile named the file
  DropFileSource source;
  std::filesystem::path directory = ".";  // the game directory
};
DropFileChoice chooseDropFile(int configuredType, const std::optional<std::filesystem::path>& dropFile,
                              const std::vector<std::string>& parameters, const std::filesystem::path& directory);

// Reads the chosen file as readDropFileFrom does. A file too short for the
// record the configured type reads stops the program with the run-time
// report and, before it, the one line of unreadableDropFileAdvice. When the
// configured type's file is missing from the game directory but a drop
// file of another type is there, the line of otherDropFileAdvice follows
// the reader's message.
void readChosenDropFile(const DropFileChoice& choice, const std::vector<std::string>& parameters, DoorCaller& caller,
                        LocalConsole& local);

// What the sysop reads when the configured type cannot read the file: the
// file, the type Config.dor names, and how to change it.
std::string unreadableDropFileAdvice(const DropFileChoice& choice);

// The drop file of another BBS type that the game directory holds (DOOR32.SYS,
// DOOR.SYS, the DORINFO file of the node, PCBOARD.SYS, KELPDOOR, in that
// order of preference) when the chosen type's file is not there: which
// file, its type and how to change the configured one. Empty when there is
// none, or when --dropfile named the file.
std::string otherDropFileAdvice(const DropFileChoice& choice, const std::vector<std::string>& parameters);

// Reads the drop file at `path` ("--dropfile=PATH") as chosen above.
// Messages and ends as for the file in the game directory; a file that
// cannot be opened ends the program (exit code 0) after the local line
// "Can't open " and the path.
void readDropFileAt(const std::filesystem::path& path, int configuredType, const std::vector<std::string>& parameters,
                    DoorCaller& caller, LocalConsole& local);

}  // namespace realm
