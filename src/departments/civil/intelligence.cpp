#include "departments/civil/intelligence.hpp"

namespace realm {

// Placeholder until this department is built: returns to the menu.
void runIntelligenceDepartment(Game& /*game*/) {}

}  // namespace realm
