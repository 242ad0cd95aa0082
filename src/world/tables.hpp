#pragma once
#include <array>
#include <string_view>

// Fixed tables of the world model, indexed from 1 as the records are.

namespace realm {

inline constexpr int kNations = 20;
inline constexpr int kRegions = 80;
inline constexpr int kCommodities = 6;

inline constexpr int kAgriculture = 1;
inline constexpr int kEnergy = 2;
inline constexpr int kMetals = 3;
inline constexpr int kNonmetals = 4;
inline constexpr int kIndustry = 5;
inline constexpr int kTechnology = 6;

inline constexpr std::array<std::string_view, 7> kCommodityNames = {
    "", "Agriculture", "Energy", "Metals", "Nonmetals", "Industry", "Technology"};
inline constexpr std::array<std::string_view, 7> kCommodityHeads = {"",    "AGR", "ENE", "MET",
                                                                    "NON", "IND", "TEC"};
inline constexpr std::array<std::string_view, 13> kMonthNames = {
    "", "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Dollars one development point of each commodity is worth.
inline constexpr std::array<double, 7> kDevelopmentWorth = {0,     25000, 60000, 40000,
                                                            50000, 80000, 100000};

// Monthly upkeep per unit of the four conventional forces...
inline constexpr std::array<double, 5> kForceUpkeep = {0, 50, 1000, 3000, 8000};
// ...and of the five nuclear forces.
inline constexpr std::array<double, 6> kNuclearUpkeep = {0, 500, 3000, 8000, 5000, 25000};

inline constexpr std::string_view kLeaderless = "&&&";
inline constexpr std::string_view kAbdicated = "NOBODY";

// File names of the game.
inline constexpr const char* kNationsFile = "NATIONS.RLM";
inline constexpr const char* kRegionsFile = "REGIONS.RLM";
inline constexpr const char* kWorldFile = "WORLD.RLM";
inline constexpr const char* kMessagesFile = "MESSAGES.RLM";
inline constexpr const char* kTrashcanFile = "TRASHCAN.RLM";
inline constexpr const char* kThisYearFile = "THISYEAR.RLM";
inline constexpr const char* kLastYearFile = "LASTYEAR.RLM";

inline constexpr std::string_view kYearHeading = "--International News Agency Monthly Compendium--";

}  // namespace realm
