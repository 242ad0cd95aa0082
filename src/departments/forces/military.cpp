#include "departments/forces/military.hpp"

namespace realm {

// Placeholder until this department is built: returns to the menu.
void runMilitaryDepartment(Game& /*game*/) {}

}  // namespace realm
