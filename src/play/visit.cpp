#include "play/visit.hpp"

#include "play/admission.hpp"
#include "play/title_screen.hpp"
#include "platform/files/runtime_error.hpp"
#include "turn/daily_maintenance.hpp"
#include "world/world_files.hpp"

namespace realm {

void saveAndExit(Game& game, const std::string& how) {
  game.console.printLine("* * * Saving * * *");
  saveWorld(game.state);
  throw ProgramExit(0, how);
}

void runVisit(Game& game) {
  Console& con = game.console;
  // A caller who hangs up while a long store is read ends the visit there.
  game.state.endIfCallerGone = [&con] { con.terminal().endIfCallerGone(); };
  con.consoleStart();
  showTitleScreen(con);

  // Shared play: admission is the visit's first command. Turned off since
  // the door looked, the visit holds the game alone as ever.
  if (game.shared != nullptr && !game.shared->beginAdmission(game)) game.shared = nullptr;
  con.setColour(2);
  con.printRaw("Standby, Loading Realmholds data files...");
  loadWorld(game.state, [&] { con.printRaw("."); });
  std::string identity = callerIdentity(con.displayName());
  bool barred = isBarred(game.state, identity);
  noteRealNameRuler(game, identity);
  con.printRaw(".");
  con.newLine();

  if (!admitCaller(game, identity, barred)) saveAndExit(game, "refused: " + game.refusal);
  // One nation, one visit: a second node of the same ruler leaves the first
  // as it is (its messages too, so before the delivery).
  if (game.shared != nullptr && !game.shared->enterVisit(game, identity)) throw ProgramExit(0, "refused: " + game.refusal);

  // Mended: the day's first caller saw the waiting messages only for the
  // moment before the maintenance cleared the screen; they were freed, so
  // nobody ever read them. The caller's key ends them now.
  if (deliverMessages(game, game.state.playerNation) > 0 && maintenanceDue(game)) con.pauseForKey();
  // A month that runs is saved at once, with its news and messages.
  runDailyMaintenance(game);
  refreshGameDate(game.state);
  con.printLine(game.state.gameDate);
  recomputeWorldPopulation(game.state);

  runDepartmentMenu(game);
  saveAndExit(game, "quit and saved");
}

}  // namespace realm
