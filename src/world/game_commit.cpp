/*
 * Under shared play, stages the next generation record among a commit's own changes, so that both
 * land together.
 */
#include "world/game_commit.hpp"

#include "platform/files/commit_log.hpp"

namespace realm {

void GameDirectoryCommit::commit() {
  const std::optional<CommitGeneration> found = readCommitGeneration(directory_);
  if (!found || !hasChanges()) {
    generation_ = found ? std::optional(found->generation) : std::nullopt;
    DirectoryCommit::commit();
    return;
  }
  // Found at 7 with base 5 set, the record becomes 8 and 5; with no base, 8 and 7.
  const CommitGeneration next{found->generation + 1, base_.value_or(found->generation)};
  const auto bytes = next.bytes();
  update(kGenerationFile, bytes, CommitGeneration::kSize);
  DirectoryCommit::commit();
  generation_ = next.generation;
  noteCommit(directory_, next.generation, next.base);
}

}  // namespace realm
