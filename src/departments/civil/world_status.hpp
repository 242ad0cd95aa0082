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
// The market report's figures: units of commodity k (1..6) in every
// nation's domestic and trade stockpiles, and the development of sector k
// over all regions.
double marketVolume(const GameState& state, int k);
double worldDevelopment(const GameState& state, int k);

}  // namespace realm
