#pragma once
#include <filesystem>
#include <system_error>

// Who owns what the programs make in a directory. The door runs under the
// BBS's account, but the sysop's tools (and sometimes the door itself) are
// run as root; a file or directory root made anew in the game directory
// would be root's, and the door's account could no longer write it. So
// whatever is made anew takes the owner and group of the directory it is
// made in, as far as this account may give them: root gives both; any
// other account may give its own file only a group it belongs to, and
// keeps its own where it may not (no error). A replaced file keeps the old
// one's owner instead (NewFile).

namespace realm {

// Gives the file or directory open as `fd`, made just now in `directory`,
// the directory's owner and group (as far as this account may).
void takeDirectoryOwner(int fd, const std::filesystem::path& directory);

// std::filesystem::create_directories, each directory it makes taking the
// owner and group of the one it is made in. A failure is set in `error`
// (and the directories made so far stay).
void makeDirectories(const std::filesystem::path& path, std::error_code& error);

}  // namespace realm
