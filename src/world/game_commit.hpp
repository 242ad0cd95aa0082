#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/files/directory_commit.hpp"
#include "world/commit_generation.hpp"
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
inline constexpr std::array<const char*, 10> kGameFiles = {
    kNationsFile,  kRegionsFile,     kWorldFile,        kMessagesFile,  kTrashcanFile,
    kThisYearFile, kLastYearFile,    kLeagueStateFile,  kLeagueOutboxFile, kGenerationFile};

// One commit of the game directory. Under shared play (a generation
// record in the directory) a commit that changes anything also counts the
// generation on and records the base it was made on.
class GameDirectoryCommit : public DirectoryCommit {
 public:
  explicit GameDirectoryCommit(const std::filesystem::path& directory)
      : DirectoryCommit(directory, kJournalFile, kGameFiles), directory_(directory) {}

  // The generation the committing run read the game at; without it, the
  // generation found (a run that read the game under the lock it holds).
  void setBase(std::uint64_t generation) { base_ = generation; }
  // Makes every change at once (DirectoryCommit::commit) with the
  // generation record's.
  void commit();
  // The generation the directory is at after the commit; nothing without
  // shared play.
  std::optional<std::uint64_t> generation() const { return generation_; }

 private:
  std::filesystem::path directory_;
  std::optional<std::uint64_t> base_;
  std::optional<std::uint64_t> generation_;
};

// Settles the game directory's journal (completing a commit cut off after
// its journal was written, clearing away one cut off before); every run
// does this before it reads a game file.
inline void completeInterruptedGameCommit(const std::filesystem::path& directory) {
  completeInterruptedCommit(directory, kJournalFile, kGameFiles);
}

}  // namespace realm
