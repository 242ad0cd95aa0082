#pragma once

#include "console/game.hpp"

// The military department: building and scrapping conventional weapons,
// the army's size, embargoes, air strikes and the view of the armed forces.
// The two attacks of its menu are in attack.hpp.

namespace realm {

// The department's menu, until Q.
void runMilitaryDepartment(Game& game);

// B: tanks, planes and ships from the domestic stockpile and the treasury.
void buildWeapons(Game& game);
// D: scraps weapons kind by kind for half their commodities.
void destroyWeapons(Game& game);
// E: moves ships between the navy and an embargo on another nation.
void setEmbargo(Game& game);
// S: bombs the people or the factories of a region of a nation at war.
void airStrike(Game& game);
// T: drafts men of a region into the army or discharges soldiers into it.
void changeTroopSize(Game& game);
// V: the four forces, their strength and the embargoes kept.
void viewMilitary(Game& game);

}  // namespace realm
