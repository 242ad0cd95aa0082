#include "departments/civil/world_status.hpp"

namespace realm {

// Placeholder until this department is built: returns to the menu.
void showWorldStatus(Game& /*game*/) {}

}  // namespace realm
