/*
 * Runs a department's menu from its data: the loop prints a prompt, waits for one key of the
 * menu's set, leaves on Q and hands other keys to the dispatcher, which lists choices, shows help
 * or calls the command.
 */
#include "console/menu.hpp"

namespace realm {

char readKeyBetweenCommands(Game& game, std::string_view keys) {
  game.betweenCommands = true;
  const char key = game.console.readMenuKey(keys);
  game.betweenCommands = false;
  return key;
}

void runMenuChoice(Game& game, const DepartmentMenu& menu, char key) {
  Console& con = game.console;
  if (key == '?') {
    for (std::string_view line : menu.choices) con.printListLine(line);
  } else if (key == 'H' && !menu.helpFile.empty()) {
    con.showTextFile(menu.helpFile);
  } else {
    // The scan doesn't stop at a match, so two entries sharing a key would both run, in table
    // order.
    for (const MenuCommand& command : menu.commands)
      if (command.key == key) command.action(game);
  }
}

void runDepartmentLoop(Game& game, const DepartmentMenu& menu) {
  runDepartmentLoop(game, menu, nullptr);
}

void runDepartmentLoop(Game& game, const DepartmentMenu& menu, std::string (*promptText)(Game&)) {
  Console& con = game.console;
  con.clearScreen();
  for (;;) {
    con.newLine();
    if (promptText)
      con.menuPrompt(promptText(game));
    else
      con.menuPrompt(menu.prompt);
    char key = readKeyBetweenCommands(game, menu.keys);
    if (key == 'Q') return;
    runMenuChoice(game, menu, key);
    game.commandAborted = false;
  }
}

}  // namespace realm
