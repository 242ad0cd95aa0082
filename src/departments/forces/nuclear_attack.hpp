#pragma once

#include "console/game.hpp"

// The nuclear attack: targets, automatic retaliation, the strike on each
// region and the retaliation falling back on the attacker.

namespace realm {

// Command A of the nuclear department, for the player's nation.
void launchNuclearAttack(Game& game);

// Nation j fires `level` percent of each of its five kinds, adding the
// warheads to `vulnerable` (stoppable by a defense) or `sub` (submarines).
void launchRetaliation(Game& game, int j, double level, double& vulnerable, double& sub);

// The warheads falling on region r: each of the `normal` ones may be stopped
// by the owner's defense, the `sub` ones all hit. Prints the damage report.
void strikeRegion(Game& game, int r, double normal, double sub);

// The retaliation falls on the player's army and then on its regions.
void absorbRetaliation(Game& game, double vulnerable, double sub);

}  // namespace realm
