#pragma once

#include "console/game.hpp"

namespace realm {

// On the first visit of a new calendar day, one game month: the calendar,
// the news, and the four phases over the world, then the whole game saved
// in one commit (saveWorld), the news and messages of the month with it.
// Nothing on a day the month has already run.
void runDailyMaintenance(Game& game);

// Whether today's visit runs the month: the maintenance has not yet run on
// this calendar day.
bool maintenanceDue(const Game& game);

}  // namespace realm
