#pragma once
#include <string>
#include <vector>

#include "console/game.hpp"

namespace realm {

// The league department (L at the department menu, only in a league): the
// standings of every nation of every world, the foreign press, the worlds
// with their last report, and letters to rulers on other boards.
void runLeagueDepartment(Game& game);

// A list on a screen of its own, a page at a time: the terminal's "<More>"
// after every 23 lines, as the paper and the other lists of the game page.
void showPagedList(Game& game, const std::vector<std::string>& lines);

}  // namespace realm
