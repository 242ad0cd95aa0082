#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "door/common/door_caller.hpp"
#include "door/common/local_console.hpp"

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

// Reads the drop file at `path` ("--dropfile=PATH") as the type its name
// stands for, else as `configuredType`. A DORINFOn.DEF name gives the node
// number n. Messages and ends as for the file in the game directory; a file
// that cannot be opened ends the program (exit code 0) after the local line
// "Can't open " and the path.
void readDropFileAt(const std::filesystem::path& path, int configuredType, const std::vector<std::string>& parameters,
                    DoorCaller& caller, LocalConsole& local);

}  // namespace realm
