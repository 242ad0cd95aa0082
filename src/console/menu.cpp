#include "console/menu.hpp"

#include "world/held_writes.hpp"
#include "world/world_files.hpp"

namespace realm {

char readKeyBetweenCommands(Game& game, const DepartmentMenu& menu) {
  // Between commands the world is what Q would save: a visit that has made
  // a great deal of news or messages is saved here, and holds no more.
  // Under shared play every command is committed here, and the next one
  // begins with its key.
  if (game.shared != nullptr)
    game.shared->endCommand(game);
  else if (heldRecordBytes(game.state.held) > kMostHeldBytes)
    saveWorld(game.state);
  game.betweenCommands = true;
  const char key = game.console.readMenuKey(menu.keys);
  game.betweenCommands = false;
  const bool textOnly = key == '?' || (key == 'H' && !menu.helpFile.empty());
  if (game.shared != nullptr && !textOnly) game.shared->beginCommand(game);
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
    char key = readKeyBetweenCommands(game, menu);
    if (key == 'Q') return;
    runMenuChoice(game, menu, key);
    game.commandAborted = false;
  }
}

}  // namespace realm
