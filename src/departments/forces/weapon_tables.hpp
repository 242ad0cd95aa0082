#pragma once
#include <array>
#include <string_view>

#include "departments/forces/weapon_cost.hpp"

// The four kinds of conventional force, indexed like a nation's forces
// (kTroops..kShips); [0] unused.

namespace realm {

inline constexpr std::array<std::string_view, 5> weaponNames = {"", "troops", "tanks", "planes",
                                                                "ships"};

// The choices of the build menu; troops are never built, so [0] and [1] are
// unused.
inline constexpr std::array<std::string_view, 5> weaponLabels = {"", "", "[T]anks", "[P]lanes",
                                                                 "[S]hips"};

inline constexpr std::array<WeaponCost, 5> conventionalCosts = {{
    {0, 0, 0, 0, 0},      // unused
    {0, 0, 0, 0, 0},      // troops: drafted from the regions' men, never built
    {3, 2, 4, 4, 1},      // tanks
    {3, 3, 6, 7, 1},      // planes
    {10, 8, 11, 6, 2},    // ships
}};

}  // namespace realm
