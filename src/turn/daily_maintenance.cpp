#include "turn/daily_maintenance.hpp"

namespace realm {

// Placeholder until this department is built: returns to the menu.
void runDailyMaintenance(Game& /*game*/) {}

}  // namespace realm
