#pragma once
#include <span>
#include <string>
#include <string_view>

#include "console/game.hpp"

namespace realm {

// One key of a department's menu and what it runs.
struct MenuCommand {
  char key;
  void (*action)(Game&);
};

// A department's menu as data: its prompt ("Diplomacy command [A,C,...] "),
// its keys ("ACDHLMQSV?"), the lines "?" lists, its help file, its commands.
struct DepartmentMenu {
  std::string_view prompt;
  std::string_view keys;
  std::span<const std::string_view> choices;
  std::string_view helpFile;
  std::span<const MenuCommand> commands;
};

// A department menu's key, read between commands: while the caller has not
// answered, game.betweenCommands is set, and the door kit's end of the
// visit (thrown out of the wait) leaves it set. A visit holding more
// side-store writes than kMostHeldBytes is saved first. Under shared play
// the key begins the next command, but for the menu's list and its help,
// which show only texts and take no lock.
char readKeyBetweenCommands(Game& game, const DepartmentMenu& menu);

// What a menu key other than Q does: "?" lists the choices with
// printListLine, "H" shows the help file (when the menu has one), any other
// key runs its command; a key with no command does nothing.
void runMenuChoice(Game& game, const DepartmentMenu& menu, char key);

// The loop every department runs: clearScreen on entry; then, until Q, a
// newLine, the prompt, one key of the set, its command, and commandAborted
// cleared. "?" lists the choices with printListLine; "H" shows the help file.
void runDepartmentLoop(Game& game, const DepartmentMenu& menu);
// The same for a department whose prompt changes while it runs: the prompt
// is `promptText(game)`, asked anew before every key.
void runDepartmentLoop(Game& game, const DepartmentMenu& menu, std::string (*promptText)(Game&));

}  // namespace realm
