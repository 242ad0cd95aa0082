#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which drop file a start reads and where: the configured type's file in
// the game directory or the one --dropfile names, in whatever letter case
// the BBS writes it. Nothing here reads a file's contents.

namespace realm {

// Where a drop file is read from, and the names its messages give it.
struct DropFileSource {
  std::filesystem::path path;        // empty: a file never to be opened
  std::string shown;                 // the name in the local messages
  std::string recordName;            // the name in a run-time report
  std::optional<std::string> node;   // a DORINFO node taken from the file's own name
};

// The regular file `name` in `directory`: that exact name if it exists,
// else the one whose name matches it in any letter case (of several, the
// first in byte order).
std::optional<std::filesystem::path> findFileAnyCase(const std::filesystem::path& directory, std::string_view name);

// The BBS type a drop file's name stands for, in any letter case:
// DOOR32.SYS 8, DOOR.SYS 9, DORINFOn.DEF 7, PCBOARD.SYS 4, KELPDOOR 1;
// any other name gives `configuredType`.
int dropFileTypeOf(std::string_view fileName, int configuredType);

// The n of a DORINFOn.DEF name in any letter case (empty for DORINFO.DEF);
// none for any other name.
std::optional<std::string> dorinfoNodeOf(std::string_view fileName);

// The regular files of `directory` whose names are those of drop files
// (dropFileTypeOf knows them), in byte order of their names; at most
// kNeighbourFilesKept of them, whatever the directory holds.
inline constexpr std::size_t kNeighbourFilesKept = 32;
std::vector<std::filesystem::path> dropFilesIn(const std::filesystem::path& directory);

// The drop file of the BBS `type` as the game directory holds it (the
// DORINFO file's node from the first parameter); an empty path when there
// is none, or for a type that reads no file.
DropFileSource dropFileInDirectory(int type, const std::vector<std::string>& parameters,
                                   const std::filesystem::path& directory);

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

}  // namespace realm
