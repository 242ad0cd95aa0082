#pragma once
#include <string>

#include "text/number_format.hpp"
#include "console/game.hpp"

// Number questions, labels, estimates and today's date.

namespace realm {

// The nation's name, "(", its number in 2 columns, ")", right-aligned in 29.
std::string nationLabel(const GameState& state, int n);
std::string regionLabel(const GameState& state, int r);

// The value as the player's intelligence service sees it: off by up to
// (100 - accuracy) percent, drawn anew at every call.
std::string estimateNumber(Game& game, double value, int width);

// Today's calendar date as "YY/MM/DD".
std::string todayText(Clock& clock);

// The bounded number question; the caller has printed its own question.
// "Q" restores the old value and sets commandAborted.
void askNumber(Game& game, double& result, double low, double high);

}  // namespace realm
