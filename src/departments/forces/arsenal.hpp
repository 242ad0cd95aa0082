#pragma once
#include <span>
#include <string>
#include <string_view>

#include "console/game.hpp"
#include "departments/forces/weapon_cost.hpp"

// Building and scrapping weapons, shared by the military and the nuclear
// forces: the two departments differ only in their kinds and their words.

namespace realm {

// One kind of weapon and where a nation keeps its count of it.
struct WeaponKind {
  std::string name;
  WeaponCost cost;
  int index;                                     // into forces or nuclearForces
  double (NationRecord::*owned)(int) const;      // force or nuclearForce
  void (NationRecord::*setOwned)(int, double);   // setForce or setNuclearForce
};

// The words of one department's build and scrap commands.
struct ArsenalWords {
  std::string_view notEnough;      // "Not enough commodities available to build "
  std::string_view buildMore;      // "Build more weapons? "
  std::string_view scrapQuestion;  // "Destroy the "; the name and scrapEnd follow
  std::string_view scrapEnd;       // "?"
};

// The "?" table of the build menu: for kinds first..last the label
// right-aligned in labelWidth, the count owned and the price.
void showArsenalCosts(Game& game, int first, int last, int labelWidth, std::span<const std::string_view> labels,
                      std::span<const WeaponCost> costs, double (NationRecord::*owned)(int) const);

// The build command: after the debt check, repeats the treasury, the
// stockpile, the choice of a kind (0 ends) and the number to build, until
// the caller builds no more.
void buildArsenal(Game& game, int (*chooseKind)(Game&), WeaponKind (*kindOf)(int), const ArsenalWords& words);

// The scrap command over the kinds first..last: the count owned, how many
// to scrap, the salvage (half the materials, not rounded) and the
// confirmation. Q at a number ends the command.
void scrapArsenal(Game& game, int first, int last, WeaponKind (*kindOf)(int), const ArsenalWords& words);

}  // namespace realm
