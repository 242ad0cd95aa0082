#pragma once

#include "console/game.hpp"

// The domestic department: social expenditure and taxes, ceding regions,
// moving people, fighting rebels and the domestic status of the nation.

namespace realm {

// The department's menu, until Q.
void runDomesticDepartment(Game& game);

// "National population is N": the men, women and children of the player's
// regions and the player's troops; rebels are not counted.
void showNationalPopulation(Game& game);

// A: the social expenditure per person and month, 0..20 dollars.
void adjustSocialSpending(Game& game);
// T: the tax rate, 0..100 percent.
void setTaxRate(Game& game);
// C: gives one of the player's regions to another nation at once.
void cedeRegion(Game& game);
// M: moves men and women and children between the player's regions.
void movePeople(Game& game);
// R: one battle of the national army against the rebels of a region.
void attackRebels(Game& game);
// V: the regions with their people, rebels and mood, and the nation's figures.
void viewDomesticStatus(Game& game);

}  // namespace realm
