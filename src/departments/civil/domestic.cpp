#include "departments/civil/domestic.hpp"

namespace realm {

// Placeholder until this department is built: returns to the menu.
void runDomesticDepartment(Game& /*game*/) {}

}  // namespace realm
