#pragma once
#include <filesystem>
#include <ostream>

#include "league/init_answers.hpp"
#include "league/init_plan.hpp"

// realmholds-league init: a board's LEAGUE.CFG, binkd configuration,
// directories and (where missing) key pair and, at the hub, roster, from a
// few answers.

namespace realm::league {

// Sets up the game in `gameDirectory` from `answers`, the questions and
// what was written on `out`: the exit code (1, with nothing written, when
// the answers end early or a file it would make is there).
int runInit(const std::filesystem::path& gameDirectory, Answers& answers, std::ostream& out);

}  // namespace realm::league
