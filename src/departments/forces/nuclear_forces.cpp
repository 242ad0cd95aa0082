#include "departments/forces/nuclear_forces.hpp"

namespace realm {

// Placeholder until this department is built: returns to the menu.
void runNuclearDepartment(Game& /*game*/) {}

}  // namespace realm
