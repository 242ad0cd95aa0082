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

void historyLesson(Game& game) { game.console.showTextFile("HISTORY"); }

constexpr std::array<MenuCommand, 9> kActions = {{
    {'A', historyLesson},
    {'D', runDiplomacyDepartment},
    {'E', runEconomyDepartment},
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

constexpr DepartmentMenu kMenu = {
    .prompt = "Department [A,D,E,H,I,M,N,P,Q,S,W,?] ",
    .keys = "ADEHIMNPQSW?",
    .choices = kChoices,
    .helpFile = "HELPB",
    .commands = kActions,
};

// Added: in a league the menu gains L, listed after [I]ntelligence.
constexpr std::array<MenuCommand, 10> kLeagueActions = {{
    {'A', historyLesson},
    {'D', runDiplomacyDepartment},
    {'E', runEconomyDepartment},
    {'I', runIntelligenceDepartment},
    {'L', runLeagueDepartment},
    {'M', runMilitaryDepartment},
    {'N', runNuclearDepartment},
    {'P', readNewspaper},
    {'S', runDomesticDepartment},
    {'W', showWorldStatus},
}};

constexpr std::array<std::string_view, 13> kLeagueChoices = {
    "    [A] history lesson", "    [D]iplomacy", "    [E]conomy",      "    [F]actories", "    [H]elp",
    "    [I]ntelligence",     "    [L]eague",    "    [M]ilitary",     "    [N]uclear",   "    news[P]apers",
    "    [Q]uit",             "    dome[S]tic",  "    [W]orld status",
};

constexpr DepartmentMenu kLeagueMenu = {
    .prompt = "Department [A,D,E,H,I,L,M,N,P,Q,S,W,?] ",
    .keys = "ADEHILMNPQSW?",
    .choices = kLeagueChoices,
    .helpFile = "HELPB",
    .commands = kLeagueActions,
};

}  // namespace

// The department menu runs as a department's does, with no clear on entry,
// a line feed after every pass instead of before the prompt, and a Q that
// asks first.
void runDepartmentMenu(Game& game) {
  Console& con = game.console;
  const DepartmentMenu& menu = game.league != nullptr ? kLeagueMenu : kMenu;
  bool quit = false;
  while (!quit) {
    con.menuPrompt(menu.prompt);
    char key = readKeyBetweenCommands(game, menu);
    if (key == 'Q') {
      con.question("Are you sure? ");
      quit = con.askYesNo();
    } else {
      runMenuChoice(game, menu, key);
    }
    game.commandAborted = false;
    // Every pass ends with a line feed, the confirmed Q's included.
    con.newLine();
  }
}

}  // namespace realm
