#pragma once
#include <functional>

#include "world/game_commit.hpp"
#include "world/game_state.hpp"

namespace realm {

// Reads NATIONS.RLM (20 records), REGIONS.RLM (80) and WORLD.RLM (1) from
// the game directory, after completing a commit that was cut off; records
// beyond those counts are ignored. Calls `afterFile` once after each of the
// three files. A missing or short file, or a region owner outside 1..20,
// stops with RuntimeError.
void loadWorld(GameState& state, const std::function<void()>& afterFile = {});

// Adds the three world files of `state` to a commit: the records that
// differ from the files', written in place.
void stageWorldFiles(GameDirectoryCommit& commit, const GameState& state);

// Saves the whole game: the three world files and the side-store writes
// held since the last save (GameState::held), all in one commit of the
// game directory, with the files of GameState::wholeFiles. A failure (a
// full disk: "Runtime error 28 at NAME.") before the commit is decided
// leaves every file as it was. Once the commit is made, nothing is held
// and wholeFiles is empty.
void saveWorld(GameState& state);

// Stages the files of GameState::wholeFiles into a commit.
void stageWholeFiles(GameDirectoryCommit& commit, const GameState& state);

}  // namespace realm
