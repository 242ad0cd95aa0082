#include "admin/reset_game.hpp"

#include "door/start/visit_log.hpp"
#include "newgame/new_game.hpp"

namespace realm::admin {

std::string resetQuestion(const std::string& directory) {
  return "Reset the game in " + directory + "? Every nation, region and message will be lost. [y/N] ";
}

void resetGame(const std::filesystem::path& directory, std::uint64_t seed, Clock& clock) {
  writeNewGameInPlace(directory, seed);
  VisitLogEntry entry;
  entry.date = clock.today();
  entry.time = clock.now();
  entry.ending = "reset";
  // A log that cannot be written has said so on standard error; the new
  // game stands.
  appendVisitLog(directory, entry);
}

}  // namespace realm::admin
