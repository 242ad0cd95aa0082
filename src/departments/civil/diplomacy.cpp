#include "departments/civil/diplomacy.hpp"

namespace realm {

// Placeholder until this department is built: returns to the menu.
void runDiplomacyDepartment(Game& /*game*/) {}

}  // namespace realm
