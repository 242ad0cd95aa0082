#pragma once

#include "console/game.hpp"

// The nuclear department: building and scrapping the five kinds of nuclear
// weapon, nuclear defense, retaliation levels, and the nuclear attack.

namespace realm {

// Indices of a nation's retaliation levels.
inline constexpr int kRetaliateHome = 1;
inline constexpr int kRetaliateAllies = 2;
inline constexpr int kRetaliateFriends = 3;

// The department's menu, until Q.
void runNuclearDepartment(Game& game);

// B: builds nuclear weapons from the domestic stockpile and the treasury.
void buildNuclearForces(Game& game);
// D: scraps weapons kind by kind for half their commodities.
void scrapNuclearForces(Game& game);
// U: buys points of nuclear defense, up to 99.
void upgradeDefense(Game& game);
// R: the three retaliation levels: home, allies, friends.
void setRetaliationLevels(Game& game);
// V: the nation's nuclear forces, defense and retaliation levels.
void viewNuclearForces(Game& game);

}  // namespace realm
