/*
 * Turns a directory into a map from entry name to contents, and back, so that a test can compare
 * or reset its whole state. Reading takes the top level only, with no descent into subdirectories.
 * Restoring empties the directory first, so a file made since the snapshot does not linger.
 */
#include "support/directory_snapshot.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace realm::testing {

DirectorySnapshot snapshotDirectory(const std::filesystem::path& directory) {
  DirectorySnapshot snapshot;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    std::string& bytes = snapshot[entry.path().filename().string()];
    // The link test is needed because is_regular_file() follows links: a link to a plain file
    // would otherwise be read as that file.
    if (entry.is_symlink() || !entry.is_regular_file()) {
      bytes = "<not a regular file>";
      continue;
    }
    bytes = fileText(entry.path());
  }
  return snapshot;
}

std::string snapshotDifferences(const DirectorySnapshot& first, const DirectorySnapshot& second) {
  std::string text;
  auto note = [&](const std::string& line) { text += (text.empty() ? "" : ", ") + line; };
  for (const auto& [name, bytes] : first) {
    auto other = second.find(name);
    if (other == second.end())
      note(name + " only in the first");
    else if (other->second != bytes)
      note(name + " differs");
  }
  // Names held by both were compared above, so this pass adds just those missing from the first.
  for (const auto& [name, bytes] : second)
    if (!first.contains(name)) note(name + " only in the second");
  return text.empty() ? "no difference" : text;
}

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void restoreDirectory(const std::filesystem::path& directory, const DirectorySnapshot& snapshot) {
  for (const auto& entry : std::filesystem::directory_iterator(directory)) std::filesystem::remove_all(entry.path());
  for (const auto& [name, bytes] : snapshot) std::ofstream(directory / name, std::ios::binary) << bytes;
}

void expectSameDirectory(const DirectorySnapshot& found, const DirectorySnapshot& expected) {
  EXPECT_TRUE(found == expected) << snapshotDifferences(found, expected);
}

}  // namespace realm::testing
