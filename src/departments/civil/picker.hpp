#pragma once
#include <optional>
#include <string_view>

#include "console/game.hpp"

// "What nation?" and "what region?": the two pickers every command that acts
// on another nation or on a region goes through.

namespace realm {

// Which postures pass, from the narrowest to the widest: a posture passes
// its own filter and every wider one (an ally passes kFriendly too). kSelf
// and kAtWar pass only their own posture.
enum class PostureFilter {
  kSelf,      // S: the player's own nation or regions
  kAllied,    // A
  kFriendly,  // F: friends and allies
  kNeutral,   // N: neutral or better
  kHostile,   // H: hostile or better
  kAtWar,     // W: every other nation
};

// Whose posture the filter judges.
enum class FilterSense {
  kTheirPosture,   // each nation's posture toward the player passes
  kNotMyPosture,   // the player's posture toward each nation fails (the own
                   // entry still passes kSelf only)
};

// What "?" lists beside each candidate nation's name.
enum class NationView {
  kNames,        // I: the names alone
  kPostures,     // D: the player's posture and theirs
  kEmbargoes,    // E: ships on embargo, both ways
  kWarheads,     // W: estimated warheads
  kRegions,      // R: regions held
  kStockpiles,   // C: estimated domestic stockpiles
  kPrices,       // P: sellers of the current commodity, price and volume
};

// What "?" lists beside each candidate region's name.
enum class RegionView {
  kDevelopment,  // D: development/credits of each commodity
  kWorth,        // W
  kEligibleMen,  // T
  kRebels,       // R: rebel strength
  kPeople,       // P: men, women and kids
};

// Asks for a nation, starting the question with `start`, among the nations
// that pass `filter`. The chosen nation, or nothing when the caller aborts
// or no nation passes (then the one line saying so is printed); either way
// game.commandAborted is set too.
std::optional<int> pickNation(Game& game, std::string_view start, PostureFilter filter, NationView view,
                              FilterSense sense = FilterSense::kTheirPosture);

// The same for regions, judged through their owners.
std::optional<int> pickRegion(Game& game, std::string_view start, PostureFilter filter, RegionView view,
                              FilterSense sense = FilterSense::kTheirPosture);

// Whether a judged posture letter passes a filter.
bool matchesFilter(char posture, PostureFilter filter, FilterSense sense);

// The one line printed when no nation or region passes the filter.
void reportNoCandidates(Game& game, PostureFilter filter, FilterSense sense);

}  // namespace realm
