#include "departments/civil/economy.hpp"

namespace realm {

// Placeholder until this department is built: returns to the menu.
void runEconomyDepartment(Game& /*game*/) {}

}  // namespace realm
