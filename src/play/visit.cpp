#include "play/visit.hpp"

#include "play/admission.hpp"
#include "play/title_screen.hpp"
#include "platform/runtime_error.hpp"
#include "turn/daily_maintenance.hpp"
#include "world/world_files.hpp"

namespace realm {

void saveAndExit(Game& game) {
  game.console.printLine("* * * Saving * * *");
  saveWorld(game.state);
  throw ProgramExit(0);
}

void runVisit(Game& game) {
  Console& con = game.console;
  con.consoleStart();
  showTitleScreen(con);

  con.setColour(2);
  con.printRaw("Standby, Loading Realmholds data files...");
  loadWorld(game.state, [&] { con.printRaw("."); });
  std::string identity = callerIdentity(con.displayName());
  bool barred = isBarred(game.state, identity);
  con.printRaw(".");
  con.newLine();

  if (!admitCaller(game, identity, barred)) saveAndExit(game);

  deliverMessages(game, game.state.playerNation);
  std::string lastMaintenance = game.state.world.maintenanceDate();
  runDailyMaintenance(game);
  // Mended: a visit that ended without saving after the month was processed
  // let the next caller process the same month again, writing its heading,
  // revolt news and messages twice. The world is saved as soon as it ran.
  if (game.state.world.maintenanceDate() != lastMaintenance) saveWorld(game.state);
  refreshGameDate(game.state);
  con.printLine(game.state.gameDate);
  recomputeWorldPopulation(game.state);

  runDepartmentMenu(game);
  saveAndExit(game);
}

}  // namespace realm
