#include <array>
#include <string_view>

#include "console/menu.hpp"
#include "departments/civil/diplomacy.hpp"
#include "departments/civil/domestic.hpp"
#include "departments/civil/economy.hpp"
#include "departments/civil/intelligence.hpp"
#include "departments/civil/newspaper.hpp"
#include "departments/civil/world_status.hpp"
#include "departments/forces/military.hpp"
#include "departments/forces/nuclear_forces.hpp"
#include "play/league_menu.hpp"
#include "play/visit.hpp"

namespace realm {

namespace {

struct MenuEntry {
  char key;
  void (*action)(Game&);
};

void historyLesson(Game& game) { game.console.showTextFile("HISTORY"); }
void basicHelp(Game& game) { game.console.showTextFile("HELPB"); }

constexpr std::array<MenuEntry, 10> kActions = {{
    {'A', historyLesson},
    {'D', runDiplomacyDepartment},
    {'E', runEconomyDepartment},
    {'H', basicHelp},
    {'I', runIntelligenceDepartment},
    {'M', runMilitaryDepartment},
    {'N', runNuclearDepartment},
    {'P', readNewspaper},
    {'S', runDomesticDepartment},
    {'W', showWorldStatus},
}};

// The "?" list.
// Intended: [F]actories is listed although F is not a key of the menu; an F
// is ignored like any other key outside the set.
constexpr std::array<std::string_view, 12> kChoices = {
    "    [A] history lesson", "    [D]iplomacy", "    [E]conomy",        "    [F]actories",
    "    [H]elp",             "    [I]ntelligence", "    [M]ilitary",   "    [N]uclear",
    "    news[P]apers",       "    [Q]uit",        "    dome[S]tic",   "    [W]orld status",
};

// In a league the menu gains L, listed after [I]ntelligence.
constexpr std::string_view kLeagueChoice = "    [L]eague";

}  // namespace

void runDepartmentMenu(Game& game) {
  Console& con = game.console;
  const bool inLeague = game.league != nullptr;
  bool quit = false;
  while (!quit) {
    con.menuPrompt(inLeague ? "Department [A,D,E,H,I,L,M,N,P,Q,S,W,?] " : "Department [A,D,E,H,I,M,N,P,Q,S,W,?] ");
    char key = readKeyBetweenCommands(game, inLeague ? "ADEHILMNPQSW?" : "ADEHIMNPQSW?");
    if (key == 'Q') {
      con.question("Are you sure? ");
      quit = con.askYesNo();
    } else if (key == '?') {
      for (std::string_view line : kChoices) {
        con.printListLine(line);
        if (inLeague && line == "    [I]ntelligence") con.printListLine(kLeagueChoice);
      }
    } else if (key == 'L') {
      runLeagueDepartment(game);
    } else {
      for (const MenuEntry& entry : kActions)
        if (entry.key == key) entry.action(game);
    }
    game.commandAborted = false;
    // Every pass ends with a line feed, the confirmed Q's included.
    con.newLine();
  }
}

}  // namespace realm
