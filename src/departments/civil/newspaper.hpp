#pragma once

#include <string>
#include <vector>

#include "console/game.hpp"

namespace realm {

void readNewspaper(Game& game);

// The news lines printed for a starting month: every line after the first
// that is the month's heading, to the end of the paper (later headings
// included); none when the heading is not there. Shared with the BBS
// bulletins.
std::vector<std::string> newsFromMonth(const std::vector<std::string>& paper, int month);

}  // namespace realm
