#pragma once
#include <map>
#include <string>
#include <vector>

#include "support/directory_snapshot.hpp"
#include "support/recording_file_system.hpp"

// What a power cut can leave of a directory, from the changes and flushes
// recorded while an operation ran on it (RecordingFileSystem).
//
// The model, the one crash-testing file systems use (SQLite's crash VFS
// drops whatever was never flushed; ALICE explores the orders):
//  - a write or truncation of a file is on disk once that file is flushed
//    (fsync or fdatasync) after it; before that it may be lost;
//  - a file made, renamed or removed is on disk once the directory is
//    flushed after it; before that it may be undone;
//  - what may be lost is lost whole, or in part: a file's unflushed writes
//    kept up to any one of them (a prefix), any one of them kept alone (the
//    disk wrote them out of order), or one of them torn at a 512-byte
//    sector (its first sector kept without the rest, or the rest without
//    its first sector); the directory's unflushed changes kept up to any
//    one of them, in order.
// A cut may fall after any change or flush. Each cut is tried with the
// pending writes and directory changes lost, kept, and in the part-kept
// forms above, the writes' forms each with the directory changes lost and
// kept, the directory's with the writes lost and kept.

namespace realm::testing {

struct PowerCutTally {
  int cuts = 0;      // points where the power went
  int variants = 0;  // what could be left, over all points
};

// Every directory a power cut during the operation could leave, each once
// (by its content), given the directory `before` it and the files numbered
// as the recorder numbered them.
std::vector<DirectorySnapshot> powerCutStates(const DirectorySnapshot& before,
                                              const std::map<std::string, int>& startingFiles,
                                              const std::vector<FileOperation>& operations, PowerCutTally& tally);

}  // namespace realm::testing
