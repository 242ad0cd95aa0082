/*
 * Lets several runs play one world by holding the game lock only while a command works.
 * beginAdmission takes a place on the board and the lock, enterVisit claims the nation, and
 * endCommand saves and releases; from then on beginCommand and endCommand bracket each command.
 * Between the two the world in memory may go stale, so beginCommand reloads it when the generation
 * on disk differs. leaderLeft_ carries the ruler's name across that gap to show whether the nation
 * was lost.
 */
#include "play/shared_play.hpp"

#include <algorithm>

#include "play/admission.hpp"
#include "platform/files/runtime_error.hpp"
#include "world/commit_generation.hpp"
#include "world/world_files.hpp"

namespace realm {

SharedPlay::SharedPlay(const std::filesystem::path& gameDirectory, int node)
    : directory_(gameDirectory), lock_(gameDirectory), board_(gameDirectory), node_(node) {}

bool SharedPlay::tryTakeInTurn() {
  // The line is checked before the lock is tried, so a newcomer cannot overtake a run already
  // waiting. On failure this run's own mark stays as it was and keeps its place.
  if (board_.anotherWaitsBefore() || !lock_.tryTake()) return false;
  board_.markWaiting(false);
  return true;
}

void SharedPlay::takeLock(Game& game) {
  if (tryTakeInTurn()) return;
  // In line from now: whoever comes later waits behind.
  board_.markWaiting(true);
  game.console.printLine(kOthersActing);
  const long long startMs = game.clock.monotonicMs();
  // Counted in looks as well as by the clock, so that no clock can make
  // the wait endless.
  for (long long waitedMs = 0; !tryTakeInTurn(); waitedMs += kLockLookMs) {
    // The limit is measured in looks alone; the clock only supplies the seconds reported. Were a
    // look 100 ms, 30 waits would make waitedMs 3000 whatever the clock said.
    if (waitedMs >= kLongestLockWaitMs) {
      const long long seconds = (game.clock.monotonicMs() - startMs) / 1000;
      if (game.tellSysop)
        game.tellSysop("waited " + std::to_string(seconds) + " s for REALMHLD.LCK, which another run holds " +
                       "(`fuser -v REALMHLD.LCK` in the game directory names it)");
      throw ProgramExit(0, "game lock held by another run");
    }
    game.console.terminal().waitAMoment(kLockLookMs);
  }
}

bool SharedPlay::reloadIfChanged(Game& game) {
  // A commit cut off by a kill is made whole first, as every load does.
  completeInterruptedGameCommit(directory_);
  const std::optional<CommitGeneration> now = readCommitGeneration(directory_);
  // With generation 41 in memory, 41 on disk means nothing to load and 42 means a reload. An
  // absent generation also reloads.
  if (now && now->generation == game.state.generation) return false;
  const int player = game.state.playerNation;
  loadWorld(game.state);
  game.state.playerNation = player;
  return true;
}

void SharedPlay::noticeChanges(Game& game, int monthBefore, int yearBefore) {
  GameState& state = game.state;
  if (state.playerNation != 0 && state.player().leaderName() != leaderLeft_) {
    game.console.printLine("You no longer rule " + state.player().nationName() + ".");
    throw ProgramExit(0, "nation lost to another run");
  }
  refreshGameDate(state);
  recomputeWorldPopulation(state);
  // The year is compared too, or a change from March to the next year's March would pass
  // unnoticed.
  if (state.world.month() != monthBefore || state.world.year() != yearBefore)
    game.console.printLine("A new month has begun: " + state.gameDate + ".");
}

void SharedPlay::beginCommand(Game& game) {
  // The lock is still held from admission when the first command begins, and the world is then
  // current.
  if (lock_.held()) return;
  takeLock(game);
  // Taken before the reload, which overwrites them.
  const int month = game.state.world.month();
  const int year = game.state.world.year();
  if (!reloadIfChanged(game)) return;
  othersCommitted_ = true;
  noticeChanges(game, month, year);
}

bool SharedPlay::beginAdmission(Game& game) {
  // A place among the visits first, with no nation yet: the line for the
  // lock is kept there.
  if (!board_.enter({node_, 0, ""})) {
    game.console.printLine(kTooManyRulers);
    throw ProgramExit(0, "refused: every place of REALMHLD.WHO taken");
  }
  takeLock(game);
  // True when the directory already has a commit generation. The lock stays held either way, until
  // endCommand.
  return readCommitGeneration(directory_).has_value();
}

void SharedPlay::endCommand(Game& game) {
  if (!lock_.held()) return;
  // Messages other rulers sent since: read now, at the menu.
  if (othersCommitted_ && game.state.playerNation != 0) deliverMessages(game, game.state.playerNation);
  othersCommitted_ = false;
  // Messages are delivered before this save so that their frees are part of it. The leader's name
  // is noted before the release, while no other run can change it.
  saveWorld(game.state);
  if (game.state.playerNation != 0) leaderLeft_ = game.state.player().leaderName();
  lock_.release();
}

bool SharedPlay::enterVisit(Game& game, std::string_view ruler) {
  ruler_ = std::string(ruler.substr(0, 25));
  if (!present(game, game.state.playerNation)) return false;
  leaderLeft_ = game.state.player().leaderName();
  return true;
}

bool SharedPlay::switchNation(Game& game, int nation) {
  if (!present(game, nation)) return false;
  // Changed only once present has accepted the nation, so a refusal leaves the caller's nation as
  // it was.
  game.state.playerNation = nation;
  leaderLeft_ = game.state.player().leaderName();
  return true;
}

bool SharedPlay::present(Game& game, int nation) {
  for (const PresentVisit& visit : board_.others()) {
    // A visit still in admission is entered with nation 0 and so matches no real nation.
    if (visit.nation != nation) continue;
    game.refusal = "nation played on another node";
    if (visit.ruler == ruler_)
      game.console.printLine(visit.node > 0 ? "You are already playing on node " + std::to_string(visit.node) + "."
                                            : std::string("You are already playing on another line."));
    else
      game.console.printLine(game.state.nation(nation).nationName() + " is being played from node " +
                             std::to_string(visit.node) + " just now.");
    return false;
  }
  if (!board_.enter({node_, nation, ruler_})) {
    game.console.printLine(kTooManyRulers);
    game.refusal = "every place of REALMHLD.WHO taken";
    return false;
  }
  return true;
}

std::vector<std::string> SharedPlay::othersPlaying(Game& game) {
  std::vector<PresentVisit> visits = board_.others();
  std::sort(visits.begin(), visits.end(), [](const PresentVisit& a, const PresentVisit& b) { return a.node < b.node; });
  std::vector<std::string> lines;
  for (const PresentVisit& visit : visits) {
    // Skips visits still in admission, and keeps the number within range for the nation lookup
    // below.
    if (visit.nation < 1 || visit.nation > kNations) continue;
    lines.push_back(game.state.nation(visit.nation).nationName() + " (node " + std::to_string(visit.node) + ")");
  }
  return lines;
}

}  // namespace realm
