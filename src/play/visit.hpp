#pragma once
#include "console/game.hpp"

namespace realm {

// One visit of one caller, from the title to save-and-exit. Never returns:
// it ends by throwing ProgramExit(0) once the world is saved.
[[noreturn]] void runVisit(Game& game);

// The department menu loop; returns when the caller confirmed Q.
void runDepartmentMenu(Game& game);

// "* * * Saving * * *", the world files written, ProgramExit(0) ended `how`
// (for the visit log).
[[noreturn]] void saveAndExit(Game& game, const std::string& how);

}  // namespace realm
