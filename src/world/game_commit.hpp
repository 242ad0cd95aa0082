#pragma once
#include <array>
#include <filesystem>

#include "platform/files/directory_commit.hpp"
#include "world/tables.hpp"

// The game directory changes whole: every save and every monthly turn is
// one commit of the files it changes (platform/files/directory_commit.hpp).

namespace realm {

// The commit journal: kept between commits, made by the first.
inline constexpr const char* kJournalFile = "REALMHLD.JNL";

// A league's state and outbox: in the game directory only where a league
// is configured, changed only by commits.
inline constexpr const char* kLeagueStateFile = "LEAGUE.DAT";
inline constexpr const char* kLeagueOutboxFile = "LEAGUE.OUT";

// The game files a commit may replace.
inline constexpr std::array<const char*, 9> kGameFiles = {kNationsFile,   kRegionsFile,     kWorldFile,
                                                          kMessagesFile,  kTrashcanFile,    kThisYearFile,
                                                          kLastYearFile,  kLeagueStateFile, kLeagueOutboxFile};

// One commit of the game directory.
class GameDirectoryCommit : public DirectoryCommit {
 public:
  explicit GameDirectoryCommit(const std::filesystem::path& directory)
      : DirectoryCommit(directory, kJournalFile, kGameFiles) {}
};

// Settles the game directory's journal (completing a commit cut off after
// its journal was written, clearing away one cut off before); every run
// does this before it reads a game file.
inline void completeInterruptedGameCommit(const std::filesystem::path& directory) {
  completeInterruptedCommit(directory, kJournalFile, kGameFiles);
}

}  // namespace realm
