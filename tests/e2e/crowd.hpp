#pragma once
// Shared play in a crowd: callers on their own nodes over sockets play
// their seeded plans at once, some cut at seeded moments and back again,
// while their commits, their waits for the lock and at the end the world
// are checked.
//
// What counts as done: a command whose return to its menu the caller saw
// is committed (the door sends the menu's prompt at the key wait, after the
// commit). A run cut inside a command (before its last answer, or after
// it but before the command's end) commits nothing of it. A run cut just
// after the last answer was typed may or may not have committed it.

#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "crowd_caller.hpp"
#include "crowd_commits.hpp"
#include "crowd_cuts.hpp"
#include "crowd_plan.hpp"
#include "crowd_start.hpp"
#include "crowd_world_check.hpp"
#include "play/shared_play.hpp"
#include "shared_game.hpp"
#include "support/lock_timeline.hpp"

namespace realm::e2e {

// A wait that ends later than every other caller's command it overlapped
// by more than this (plus kHandOverMs for each such command) is a wait for
// nobody.
constexpr long long kWaitMarginMs = 5000;
constexpr long long kHandOverMs = 250;

class Crowd {
 public:
  Crowd(int callers, int commandsEach, unsigned baseSeed)
      : dir_(scratch_.path() / "game"),
        log_(scratch_.path() / "commits.log"),
        callers_(static_cast<std::size_t>(callers)),
        commits_(dir_, log_),
        timeline_(callers_.size()) {
    std::filesystem::create_directory(dir_);
    for (int i = 0; i < callers; ++i) {
      CrowdCaller& caller = callers_[static_cast<std::size_t>(i)];
      caller.index = i;
      caller.seed = baseSeed + static_cast<unsigned>(i);
      caller.random.seed(caller.seed);
      caller.commandsLeft = commandsEach;
    }
  }

  void run() {
    ASSERT_NO_FATAL_FAILURE(prepare());
    for (CrowdCaller& caller : callers_) plan_.planNextAction(caller);
    while (std::any_of(callers_.begin(), callers_.end(), [](const CrowdCaller& c) { return !c.finished; })) {
      ASSERT_NO_FATAL_FAILURE(pollOnce());
    }
    ASSERT_NO_FATAL_FAILURE(commits_.checkAtEnd());
    ASSERT_NO_FATAL_FAILURE(checkWorld(savedWorld(dir_), callers_, start_));
    timeline_.checkWaits(kWaitMarginMs, kHandOverMs);
    std::cout << summary() << "\n";
  }

  // What the crowd did, to see that the checks had something to check.
  std::string summary() const {
    int confirmed = 0, maybe = 0, inside = 0, shown = 0;
    auto count = [&](Done done) { done == Done::confirmed ? ++confirmed : done == Done::maybe ? ++maybe : ++inside; };
    for (const CrowdCaller& caller : callers_) {
      for (const TaxSet& set : caller.taxes) count(set.done);
      for (const StockSet& set : caller.stocks) count(set.done);
      for (const SentNote& note : caller.notes) count(note.done);
      for (const std::string& screen : caller.screens) shown += timesFound(screen, "Message from ");
    }
    return std::to_string(callers_.size()) + " callers: " + std::to_string(confirmed) + " commands confirmed, " +
           std::to_string(maybe) + " cut just after the answer, " + std::to_string(inside) + " cut inside, " +
           std::to_string(cuts_) + " runs cut, " + std::to_string(commits_.missingCommits()) +
           " commits cut off and completed, " + std::to_string(shown) + " messages shown, " +
           std::to_string(timeline_.waitCount()) + " waits for the lock (longest " +
           std::to_string(timeline_.longestWaitMs()) + " ms)";
  }

  std::string seeds() const {
    std::string text = "seeds:";
    for (const CrowdCaller& caller : callers_) text += " " + std::to_string(caller.seed);
    return text;
  }

 private:
  // The game, set for shared play, every caller in with a nation.
  void prepare() {
    prepareGame(dir_);
    for (const CrowdCaller& caller : callers_)
      writeDorinfo(dir_, caller.index + 1, "crowd", crowdLastName(caller.index));
    ASSERT_EQ(runAdmin(dir_, {"shared", "on"}).status, 0);
    // All at once: each takes the nation it is offered, one after another.
    for (CrowdCaller& caller : callers_) {
      startRun(caller);
      caller.admitting = true;
      caller.steps = {{.expect = "(-*-)", .keys = [] { return "x"; }, .beginsCommand = true},
                      {.expect = "Do you wish to take control of it? ", .keys = [] { return "Y"; }},
                      {.expect = kMainPrompt, .keys = [] { return ""; }, .stay = true}};
    }
    while (std::any_of(callers_.begin(), callers_.end(), [](const CrowdCaller& c) { return c.admitting; })) {
      ASSERT_NO_FATAL_FAILURE(pollOnce());
    }
    // Everyone waits at the menu: nobody holds the game.
    const GameState state = savedWorld(dir_);
    for (CrowdCaller& caller : callers_) {
      for (int n = 1; n <= kNations; ++n)
        if (state.nation(n).leaderName() == crowdIdentity(caller.index)) caller.nation = n;
      ASSERT_NE(caller.nation, 0) << crowdIdentity(caller.index);
    }
    start_ = CrowdStart::of(state);
  }

  void startRun(CrowdCaller& caller) {
    caller.visit.emplace(
        testing::CallerLine::socketPair(3),
        testing::ChildSetup{.arguments = {kDoorProgram, "--line=fd:3", std::to_string(caller.index + 1)},
                            .directory = dir_,
                            .environment = {"REALMHOLDS_COMMIT_LOG=" + log_.string()}});
    caller.visit->caller().answerMoreWith(" ");
    caller.cursor = 0;
    caller.lastProgressMs = testing::monotonicMs();
  }

  void pollOnce() {
    commits_.checkAdmins();
    ASSERT_NO_FATAL_FAILURE(commits_.checkGenerationAtRest());
    std::vector<pollfd> ready;
    for (CrowdCaller& caller : callers_)
      if (!caller.finished && caller.visit) ready.push_back({caller.visit->caller().descriptor(), POLLIN, 0});
    poll(ready.data(), ready.size(), 50);
    const long long now = testing::monotonicMs();
    for (CrowdCaller& caller : callers_) {
      if (caller.finished) continue;
      Connection& line = caller.visit->caller();
      while (line.readSome(0)) {
      }
      line.waitFor("", 0);  // answers a "<More>"
      noteWaitEnd(caller, now);
      ASSERT_NO_FATAL_FAILURE(advance(caller));
      if (caller.finished) continue;
      if (now - caller.lastProgressMs > testing::kStepMs || (caller.visit->caller().ended() && !caller.finished)) {
        const Step& step = caller.steps[caller.next];
        FAIL() << "caller " << caller.index << " (seed " << caller.seed << ") waits for \"" << step.expect
               << "\"\n" << caller.visit->describe();
      }
    }
  }

  // A wait for the lock ends with the first output after the notice; a
  // command that did not wait runs from its key.
  void noteWaitEnd(CrowdCaller& caller, long long now) {
    if (!caller.keyAtMs || caller.busyFromMs) return;
    const std::string& plain = caller.visit->caller().plain();
    const std::string notice = std::string(kOthersActing) + "\n";
    const std::size_t at = plain.find(notice, caller.keyCursor);
    if (at == std::string::npos || plain.size() <= at + notice.size()) return;
    caller.busyFromMs = now;
    timeline_.waited({caller.index, *caller.keyAtMs, now});
  }

  void endBusy(CrowdCaller& caller, long long now) {
    if (caller.keyAtMs) timeline_.busy(caller.index, {caller.busyFromMs.value_or(*caller.keyAtMs), now});
    caller.keyAtMs.reset();
    caller.busyFromMs.reset();
  }

  // The caller's steps as far as their screen has come.
  void advance(CrowdCaller& caller) {
    for (;;) {
      if (caller.finished || caller.next >= caller.steps.size()) return;
      Connection& line = caller.visit->caller();
      const Step step = caller.steps[caller.next];
      const std::size_t at = line.plain().find(step.expect, caller.cursor);
      if (at == std::string::npos) return;
      const long long now = testing::monotonicMs();
      caller.cursor = step.stay ? at : at + step.expect.size();
      caller.lastProgressMs = now;
      endBusy(caller, now);
      if (step.reached) step.reached();
      const std::string keys = step.keys();
      if (step.beginsCommand) {
        caller.keyAtMs = now;
        caller.keyCursor = line.plain().size();
      }
      const bool cutFirst = step.cut != Cut::none && step.moment == Moment::between;
      if (!keys.empty() && !cutFirst) line.type(keys);
      if (cutFirst) caller.keyAtMs.reset();
      ++caller.next;
      if (step.cut != Cut::none) {
        ASSERT_NO_FATAL_FAILURE(cutRun(caller, step.cut, step.moment));
        return;
      }
      if (caller.next < caller.steps.size()) continue;
      if (step.ends) {
        ASSERT_NO_FATAL_FAILURE(finish(caller));
        return;
      }
      if (caller.admitting) {
        caller.admitting = false;
        return;
      }
      plan_.planNextAction(caller);
    }
  }

  // The caller's run cut; the checks; a new run on the node.
  void cutRun(CrowdCaller& caller, Cut cut, Moment moment) {
    const long long from = testing::monotonicMs();
    ASSERT_NO_FATAL_FAILURE(cutLine(*caller.visit, cut));
    ++cuts_;
    endBusy(caller, testing::monotonicMs());
    caller.screens.push_back(caller.visit->caller().plain());
    ASSERT_NO_FATAL_FAILURE(commits_.afterCut(moment));
    startRun(caller);
    caller.steps.clear();
    caller.next = 0;
    // Back in, the plan goes on from the menu.
    caller.steps.push_back({.expect = "(-*-)", .keys = [] { return "x"; }, .beginsCommand = true});
    timeline_.stalled({from, testing::monotonicMs()});
  }

  void finish(CrowdCaller& caller) {
    const long long from = testing::monotonicMs();
    DoorVisit& visit = *caller.visit;
    EXPECT_TRUE(visit.end(testing::kStepMs).exitedWith(0)) << visit.describe();
    endBusy(caller, testing::monotonicMs());
    caller.screens.push_back(visit.caller().plain());
    caller.visit.reset();
    caller.finished = true;
    timeline_.stalled({from, testing::monotonicMs()});
  }

  testing::TempDir scratch_;
  std::filesystem::path dir_;
  std::filesystem::path log_;
  std::vector<CrowdCaller> callers_;
  CrowdStart start_;
  CrowdPlan plan_{callers_, start_};
  CrowdCommits commits_;
  testing::LockTimeline timeline_;
  int cuts_ = 0;
};

}  // namespace realm::e2e
