#pragma once
// The commits of a crowd's play, watched as it goes: after every cut the
// log still forms one chain and the sysop's listing loads the game (run
// beside the others' play); at rest REALMHLD.GEN names the log's last
// commit or one a cut run made without its line; at the end the chain is
// whole but for those, and the game loads.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "crowd_caller.hpp"
#include "platform/files/command_lock.hpp"
#include "shared_game.hpp"
#include "support/commit_chain.hpp"
#include "world/commit_generation.hpp"

namespace realm::e2e {

class CrowdCommits {
 public:
  CrowdCommits(std::filesystem::path dir, std::filesystem::path log) : dir_(std::move(dir)), log_(std::move(log)) {}

  // After a run was cut at `moment`.
  void afterCut(Moment moment) {
    // Either may be cut inside its commit, which the next run completes
    // without a line in the log.
    if (moment == Moment::inFlight || moment == Moment::afterKey) ++inFlightCuts_;
    ASSERT_NO_FATAL_FAILURE(checkChain(false));
    generationCheckDue_ = true;
    // The game loads: the sysop's listing, run beside the others' play
    // (it waits for the lock between their commands).
    admins_.emplace_back(testing::ChildSetup{.arguments = {kAdminProgram, dir_.string(), "rulers"}});
  }

  // The listings that have ended.
  void checkAdmins() {
    for (testing::Child& admin : admins_) {
      if (!admin.started() || admin.running()) continue;
      const testing::ChildEnd end = admin.endWithin(0);
      EXPECT_TRUE(end.exitedWith(0)) << "realmholds-admin rulers after a cut: " << admin.describe();
      admin = testing::Child();
    }
    std::erase_if(admins_, [](const testing::Child& admin) { return !admin.started(); });
  }

  // Once a cut run has gone, at a moment when no run holds the game's
  // lock (taken here for the look, never waited for): REALMHLD.GEN names
  // the log's last commit, or one after it that a run cut inside its
  // commit made without its line.
  void checkGenerationAtRest() {
    if (!generationCheckDue_) return;
    CommandLock lock(dir_);
    if (!lock.tryTake()) return;
    generationCheckDue_ = false;
    std::string problem;
    const std::vector<testing::LoggedCommit> commits = testing::readCommitLog(log_, problem);
    const std::optional<CommitGeneration> generation = readCommitGeneration(dir_);
    lock.release();
    ASSERT_EQ(problem, "");
    ASSERT_TRUE(generation.has_value());
    const std::uint64_t logged = commits.empty() ? 0 : commits.back().generation;
    EXPECT_GE(generation->generation, logged);
    EXPECT_LE(generation->generation - logged, static_cast<std::uint64_t>(inFlightCuts_))
        << "REALMHLD.GEN " << generation->generation << ", the log's last " << logged;
  }

  // Once every caller has gone.
  void checkAtEnd() {
    for (testing::Child& admin : admins_) {
      const testing::ChildEnd end = admin.endWithin(testing::kStepMs);
      EXPECT_TRUE(end.exitedWith(0)) << "realmholds-admin rulers after a cut: " << admin.describe();
    }
    ASSERT_NO_FATAL_FAILURE(checkChain(true));
  }

  // Commits missing from the log that later runs completed.
  int missingCommits() const { return missingCommits_; }

 private:
  void checkChain(bool atEnd) {
    std::string problem;
    const std::vector<testing::LoggedCommit> commits = testing::readCommitLog(log_, problem);
    ASSERT_EQ(problem, "");
    EXPECT_EQ(testing::chainFault(commits, inFlightCuts_), "");
    if (!atEnd) return;
    ASSERT_FALSE(commits.empty());
    missingCommits_ = static_cast<int>(commits.back().generation - commits.front().generation + 1 - commits.size());
    const std::optional<CommitGeneration> generation = readCommitGeneration(dir_);
    ASSERT_TRUE(generation.has_value());
    EXPECT_EQ(generation->generation, commits.back().generation);
    const testing::ProgramRun rulers = runAdmin(dir_, {"rulers"});
    EXPECT_EQ(rulers.status, 0) << testing::describe(rulers);
  }

  std::filesystem::path dir_;
  std::filesystem::path log_;
  std::vector<testing::Child> admins_;
  int inFlightCuts_ = 0;
  int missingCommits_ = 0;
  bool generationCheckDue_ = false;
};

}  // namespace realm::e2e
