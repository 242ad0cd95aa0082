#pragma once
#include <cstdint>
#include <filesystem>

// A diagnostic of shared play: with REALMHOLDS_COMMIT_LOG naming a file in
// the sysop's environment, every commit under shared play appends a line
// "GENERATION BASE PID DIRECTORY" there, so the chain of commits can be
// checked afterwards (each base the generation before). Nothing without
// the variable; a log that cannot be written is left alone, as it is no
// part of the game.

namespace realm {

void noteCommit(const std::filesystem::path& gameDirectory, std::uint64_t generation, std::uint64_t base);

}  // namespace realm
