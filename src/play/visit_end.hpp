#pragma once
#include "console/game.hpp"

// The end of a visit the door kit decides: the caller has gone, or the time
// or inactivity limit has passed. Between commands the world is exactly
// what Q would save, so it is saved; inside a command it is not.

namespace realm {

// After the door kit has ended the visit: when the caller was between
// commands, the world is saved as Q saves it, with its "* * * Saving * * *"
// line only for a caller who is still there to read it. Saves once; true
// when it saved.
bool saveVisitEndedBetweenCommands(Game& game, bool callerStillThere);

}  // namespace realm
