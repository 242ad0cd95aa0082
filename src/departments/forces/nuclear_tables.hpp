#pragma once
#include <array>
#include <string_view>

#include "departments/forces/weapon_cost.hpp"

// The five kinds of nuclear weapon, indexed like a nation's nuclearForces
// (kMinutemanSilos..kSpacePlatforms); [0] unused.

namespace realm {

inline constexpr int kNuclearKinds = 5;

inline constexpr std::array<std::string_view, 6> nuclearWeaponNames = {
    "", "Minuteman silos", "MX silos", "submarines", "bombers", "space platforms"};

inline constexpr std::array<std::string_view, 6> nuclearWeaponLabels = {
    "", "[M]inuteman silos", "M[X] silos", "[S]ubmarines", "[B]ombers", "space [P]latforms"};

inline constexpr std::array<WeaponCost, 6> nuclearCosts = {{
    {0, 0, 0, 0, 0},
    {5, 7, 20, 18, 2},     // Minuteman silos
    {10, 13, 30, 70, 14},  // MX silos
    {13, 15, 50, 60, 18},  // submarines
    {7, 5, 43, 50, 13},    // bombers
    {50, 60, 85, 170, 40}, // space platforms
}};

// Warheads one unit fires in an attack or in retaliation. Submarine warheads
// are the only ones a nuclear defense cannot stop.
// Intended: a bomber fires 7 here although the pickers' warheads list counts
// 5 for it.
inline constexpr std::array<double, 6> warheadsPerUnit = {0, 1, 10, 10, 7, 30};

// One point of nuclear defense; defense never rises above kMaxDefense.
inline constexpr double kDefensePointDollars = 3000000;
inline constexpr int kDefensePointMetals = 5;
inline constexpr int kDefensePointNonmetals = 7;
inline constexpr int kDefensePointIndustry = 10;
inline constexpr int kDefensePointTechnology = 20;
inline constexpr double kMaxDefense = 99;

}  // namespace realm
