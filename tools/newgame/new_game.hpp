#pragma once
#include <cstdint>
#include <filesystem>

#include "world/game_state.hpp"

namespace realm {

// Builds a new world: twenty leaderless nations of four regions each, with
// invented names and varied figures. The same seed gives the same world.
void buildNewWorld(GameState& state, std::uint64_t seed);

// Writes the seven game files of a new game into `directory`, holding the
// game's lock meanwhile. False, with nothing written, while a visit holds it.
bool writeNewGame(const std::filesystem::path& directory, std::uint64_t seed);

// Builds the world of `seed` and writes its seven files into `directory`
// in one commit, over any game there; every other file of the directory is
// left as it is. The caller holds the game's lock.
void writeNewGameInPlace(const std::filesystem::path& directory, std::uint64_t seed);

// Writes the seven files of a new game for a world already built, into the
// state's directory: the world files, empty message and barred-names
// stores, an empty last year's paper and this year's with its headings.
void writeNewGameFiles(const GameState& state);

}  // namespace realm
