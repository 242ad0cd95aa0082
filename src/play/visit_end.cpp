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
  // Under shared play the last command was committed when it ended; the
  // world held now may be older than the game's, and is never written.
  if (game.shared != nullptr) return true;
  if (callerStillThere) game.console.printLine("* * * Saving * * *");
  saveWorld(game.state);
  return true;
}

}  // namespace realm
