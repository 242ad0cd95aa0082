/*
 * Reduces copies of a game directory to what their journal means, so that two states can be
 * compared by content. The settled views first change the directory on disk, then snapshot it and
 * pass the copy through gameView.
 */
#include "support/game_snapshot.hpp"

#include <cstdint>
#include <span>

#include "platform/files/commit_journal.hpp"
#include "world/game_commit.hpp"

namespace realm::testing {

DirectorySnapshot gameView(const DirectorySnapshot& snapshot) {
  DirectorySnapshot view = snapshot;
  auto journal = view.find(kJournalFile);
  if (journal == view.end()) return view;
  const std::string& bytes = journal->second;
  const std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  const auto changes = decodeJournal(file, kGameFiles, kJournalFile);
  if (!changes) return view;
  if (changes->empty()) {
    view.erase(journal);
    return view;
  }
  // A journal that decoded has a length, hence the unchecked dereference. The header slice is
  // clamped because first() must not ask for more bytes than the file holds.
  journal->second.resize(*journalLength(file.first(std::min(file.size(), kJournalHeaderBytes)), file.size()));
  return view;
}

DirectorySnapshot settledGameView(const std::filesystem::path& directory) {
  completeInterruptedGameCommit(directory);
  return gameView(snapshotDirectory(directory));
}

DirectorySnapshot settledGameView(const std::filesystem::path& directory, const DirectorySnapshot& snapshot) {
  restoreDirectory(directory, snapshot);
  return settledGameView(directory);
}

}  // namespace realm::testing
