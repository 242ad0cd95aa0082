#include "departments/civil/newspaper.hpp"

namespace realm {

// Placeholder until this department is built: returns to the menu.
void readNewspaper(Game& /*game*/) {}

}  // namespace realm
