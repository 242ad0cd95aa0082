#pragma once

#include "console/game.hpp"

namespace realm {

void showWorldStatus(Game& game);

}  // namespace realm
