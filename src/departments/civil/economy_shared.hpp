#pragma once

#include "console/game.hpp"

// Checks and displays of the economy that other departments share.

namespace realm {

// Prints a line for every nation keeping ships on embargo against the player
// and, when there is one, the line that forbids trade and attacks; true then.
bool checkShipEmbargo(Game& game);

// False, after saying so, when the player's debt is beyond $20,000,000.
bool checkDebtLimit(Game& game);

// "You have $N." or "You are $N in debt."
void showTreasury(Game& game);

// The player's domestic stockpile on one line.
void showNationalStockpile(Game& game);

// The commodity question after a verb printed by the caller; sets
// game.currentCommodity, or game.commandAborted on Q. When detailed, "?"
// shows the sectors of `region`.
void chooseCommodity(Game& game, bool detailed, int region = 0);

}  // namespace realm
