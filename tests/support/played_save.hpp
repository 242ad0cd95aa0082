#pragma once
#include <filesystem>

namespace realm::testing {

// A visit from its load to its save in `directory`: every nation, region
// and the world record change, as after a month of play.
void loadPlayAndSave(const std::filesystem::path& directory);

}  // namespace realm::testing
