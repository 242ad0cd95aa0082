#include "departments/civil/economy_shared.hpp"

namespace realm {

// Placeholders until the economy department is built.
bool checkShipEmbargo(Game&) { return false; }
bool checkDebtLimit(Game&) { return true; }
void showTreasury(Game&) {}
void showNationalStockpile(Game&) {}
void chooseCommodity(Game& game, bool, int) { game.commandAborted = true; }

}  // namespace realm
