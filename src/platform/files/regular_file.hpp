#pragma once
#include <fcntl.h>

#include <filesystem>

// Opening a file the program reads: never a FIFO, a device or a directory
// in its place. (DOS had no FIFOs; here a FIFO opened for reading with
// nobody writing to it would hold the door in open() for ever.)

namespace realm {

// Opens `path` for reading (or with `flags`) without ever blocking on a FIFO or a device, and
// only when it is a regular file: the descriptor (O_CLOEXEC, blocking mode restored), or -1 with
// errno set (ENOENT for a missing file; for anything that is not a regular file choose an errno
// and say why).
//
// The errno for a name that holds something other than a regular file is
// ENOENT too: no file of ours is there, so every caller takes the path it
// takes for a missing file of its kind (Config.dor is made anew, a drop file
// gives its missing-file message, a game file the run-time error 2), and no
// caller needs a second case. A failure of open() itself keeps open()'s
// errno (EACCES, EISDIR for a directory opened for writing, ELOOP for a
// symlink under O_NOFOLLOW). With O_CREAT a new file gets `createMode`
// (0644 unless given) less the umask, and the owner and group of its
// directory (takeDirectoryOwner).
int openRegularFile(const std::filesystem::path& path, int flags = O_RDONLY, mode_t createMode = 0644);

// As openRegularFile, for a file of the game directory the program writes in
// place (a game file, the visit log): never through a symlink (ELOOP) nor
// through a hard link (EMLINK, for a link count above 1), so a link planted
// in the directory cannot carry the writes to a file elsewhere.
int openOwnFile(const std::filesystem::path& path, int flags);

}  // namespace realm
