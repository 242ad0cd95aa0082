#pragma once
#include <filesystem>
#include <map>
#include <string>

// Everything a directory holds, to compare two states of a game directory
// whole: a leftover file shows as much as a changed one.

namespace realm::testing {

// Every entry by name: a regular file's bytes, anything else a marker.
using DirectorySnapshot = std::map<std::string, std::string>;

DirectorySnapshot snapshotDirectory(const std::filesystem::path& directory);
// Empties the directory and writes the snapshot's files into it.
void restoreDirectory(const std::filesystem::path& directory, const DirectorySnapshot& snapshot);
// The names in which two snapshots differ, for a failure message:
// "NATIONS.RLM differs, REALMHLD.JNL only in the first".
std::string snapshotDifferences(const DirectorySnapshot& first, const DirectorySnapshot& second);
// A test expectation that two snapshots are the same, naming the files
// that differ when they are not.
void expectSameDirectory(const DirectorySnapshot& found, const DirectorySnapshot& expected);

// The bytes of one file (empty when it cannot be read).
std::string fileText(const std::filesystem::path& path);

}  // namespace realm::testing
