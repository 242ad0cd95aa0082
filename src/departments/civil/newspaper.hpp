/*
 * Declares the command for reading the news from a chosen month.
 */
#pragma once

#include "console/game.hpp"

namespace realm {

void readNewspaper(Game& game);

}  // namespace realm
