#pragma once
#include <string>
#include <vector>

#include "console/game.hpp"

namespace realm {

void showWorldStatus(Game& game);

// The report's figures as text, shared by the command and the BBS
// bulletins: the lines up to the nation list question (date, population,
// radiation, fallout, market report), and the nation list (its two heading
// lines, then one line per nation).
std::vector<std::string> worldStatusLines(const GameState& state);
std::vector<std::string> nationListLines(const GameState& state);

}  // namespace realm
