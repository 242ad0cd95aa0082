#pragma once

#include "console/game.hpp"

// The intelligence department: spy reports on other nations, interception
// of their messages, buying accuracy, monetary aid, arms to rebels.

namespace realm {

// The department's menu, until Q.
void runIntelligenceDepartment(Game& game);

// C, D, E, M, N: the five spy reports; each uses one of spyOperationsLeft.
void interceptCommunications(Game& game);
void spyOnDomesticStatus(Game& game);
void spyOnEconomics(Game& game);
void spyOnMilitary(Game& game);
void spyOnNuclearForces(Game& game);
// I: buys points of intelligence accuracy, up to 99.
void increaseAccuracy(Game& game);
// A: money to another nation, openly or covertly.
void sendMonetaryAid(Game& game);
// S: weapons to the rebels in a region of a nation the player is hostile to.
void sendArmsToRebels(Game& game);

}  // namespace realm
