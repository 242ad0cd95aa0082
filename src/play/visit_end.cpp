#include "play/visit_end.hpp"

#include "world/world_files.hpp"

namespace realm {

// Mended: a visit the door kit ended (a dropped line, a hang-up, the time or
// inactivity limit) lost everything the caller had done, while the news and
// messages of it stayed written. At a menu, between commands, the world is
// now saved first; inside a command (a battle, a question half answered)
// the visit still ends without saving.
bool saveVisitEndedBetweenCommands(Game& game, bool callerStillThere) {
  if (!game.betweenCommands) return false;
  game.betweenCommands = false;
  if (callerStillThere) game.console.printLine("* * * Saving * * *");
  saveWorld(game.state);
  return true;
}

}  // namespace realm
