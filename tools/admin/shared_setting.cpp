/*
 * Switches a game directory between shared play and one caller at a time, and tells the sysop who
 * is playing. The setting is the presence of the generation record: turning it on commits that
 * file, turning it off removes it, and there is no other flag to keep in step. The two checks at
 * the end change nothing; they return true, with the reason printed, when a command has to stop.
 * No function here takes the game's lock, so it must be held from the first look to the change.
 */
#include "admin/shared_setting.hpp"

#include "admin/terminal_text.hpp"
#include "platform/files/presence_board.hpp"
#include "platform/files/typed_file.hpp"
#include "world/game_commit.hpp"

namespace realm::admin {

namespace {

// Names pass through `shown`, so control bytes in a ruler's name reach the terminal as glyphs.
void listVisits(const std::vector<PresentVisit>& visits, std::ostream& out) {
  for (const PresentVisit& visit : visits)
    out << "  node " << visit.node << ": nation " << visit.nation << ", " << shown(visit.ruler) << "\n";
}

}  // namespace

AdminStatus turnSharedPlayOn(const GameState& state, std::ostream& out) {
  if (sharedPlaySet(state.directory)) {
    out << "Shared play is on already; nothing was changed.\n";
    return kNotFound;
  }
  // Staging alone changes nothing: the record, holding a default generation, takes its place at
  // `commit`.
  GameDirectoryCommit commit(state.directory);
  const auto bytes = CommitGeneration{}.bytes();
  commit.stage(kGenerationFile).append(bytes);
  commit.commit();
  out << "Shared play is on: callers on several nodes play this game at once, a command at a time.\n";
  return kDone;
}

AdminStatus turnSharedPlayOff(const GameState& state, std::ostream& out) {
  if (!sharedPlaySet(state.directory)) {
    out << "Shared play is off already; nothing was changed.\n";
    return kNotFound;
  }
  // Looked up before the record goes, since removing it under a running visit would change the
  // rules that visit started with.
  const std::vector<PresentVisit> visits = visitsPresent(state.directory);
  if (!visits.empty()) {
    out << "Shared play stays on: " << visits.size() << " visit" << (visits.size() == 1 ? " is" : "s are")
        << " being played; try again when the callers have gone.\n";
    listVisits(visits, out);
    return kBusy;
  }
  removeFileIfPresent(state.directory / kGenerationFile);
  out << "Shared play is off: one caller at a time; a second caller meets the busy line.\n";
  return kDone;
}

AdminStatus showSharedPlay(const GameState& state, std::ostream& out) {
  if (!sharedPlaySet(state.directory)) {
    out << "Shared play is off: one caller at a time.\n";
    return kDone;
  }
  const std::vector<PresentVisit> visits = visitsPresent(state.directory);
  out << "Shared play is on; " << visits.size() << " visit" << (visits.size() == 1 ? "" : "s")
      << " being played now.\n";
  listVisits(visits, out);
  return kDone;
}

bool callersPlaying(const GameState& state, std::ostream& out) {
  const std::vector<PresentVisit> visits = visitsPresent(state.directory);
  if (visits.empty()) return false;
  out << visits.size() << (visits.size() == 1 ? " caller is" : " callers are")
      << " playing now; nothing was changed: try again when they have gone.\n";
  listVisits(visits, out);
  return true;
}

// Stops at the first visit with this nation, so one node is named even if several match.
bool nationInPlay(const GameState& state, int nation, std::ostream& out) {
  for (const PresentVisit& visit : visitsPresent(state.directory)) {
    if (visit.nation != nation) continue;
    out << "Nation " << nation << " is being played now (node " << visit.node
        << "); nothing was changed: try again when the caller has gone.\n";
    return true;
  }
  return false;
}

}  // namespace realm::admin
