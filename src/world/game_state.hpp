#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "world/held_writes.hpp"
#include "world/message_record.hpp"
#include "world/nation_record.hpp"
#include "world/region_record.hpp"
#include "world/tables.hpp"
#include "world/world_record.hpp"

namespace realm {

// The whole world of one visit, loaded once and saved once. Nations and
// regions are numbered from 1.
struct GameState {
  std::array<NationRecord, kNations + 1> nations{};  // [0] unused
  std::array<RegionRecord, kRegions + 1> regions{};  // [0] unused
  WorldRecord world{};
  int playerNation = 0;    // 0 until admission
  std::string gameDate;    // gameDateText of month and year, at most 10 characters
  std::filesystem::path directory = ".";  // where the game files live
  // Under shared play, the generation of the commit the world was read at
  // (world/commit_generation.hpp); 0 otherwise.
  std::uint64_t generation = 0;
  // The side-store writes made since the last save, which the next save
  // commits with the world (world/held_writes.hpp); the side stores are
  // read as these leave them.
  HeldWrites held;
  // Files the next save replaces whole beside the world files, by name
  // (one of kGameFiles): a league's state and outbox. Empty without one.
  std::vector<std::pair<const char*, std::string>> wholeFiles;
  // No record of MESSAGES.RLM below this one is free (as the held writes
  // leave the store): a search for a free record starts here. The visit's
  // delivery, which reads the whole store, sets it; every writer of the
  // store keeps it true.
  long messagesBusyBelow = 0;
  // Called between the blocks of a read through a side store (a store may
  // be long): during a visit it ends the visit, by throwing as a lost
  // carrier does, once the caller has gone. Unset outside a visit.
  std::function<void()> endIfCallerGone;

  NationRecord& nation(int n) { return nations.at(static_cast<std::size_t>(n)); }
  const NationRecord& nation(int n) const { return nations.at(static_cast<std::size_t>(n)); }
  RegionRecord& region(int r) { return regions.at(static_cast<std::size_t>(r)); }
  const RegionRecord& region(int r) const { return regions.at(static_cast<std::size_t>(r)); }
  NationRecord& player() { return nation(playerNation); }
  const NationRecord& player() const { return nation(playerNation); }
  std::filesystem::path file(const char* name) const { return directory / name; }
};

// Number of regions nation n owns.
int countRegions(const GameState& state, int n);
// Sum over the commodities of development times the worth of one point.
double regionWorth(const RegionRecord& region);
// Worth of every region n owns plus its treasury.
double nationWorth(const GameState& state, int n);
// troops + 25 x tanks + 50 x planes; ships do not count.
double forceStrength(double troops, double tanks, double planes, double ships);
double nationForceStrength(const NationRecord& nation);
double rebelStrength(const RegionRecord& region);
// Sets worldPopulation: every region's men, women and children and rebel
// troops, and every nation's troops.
void recomputeWorldPopulation(GameState& state);
// "JAN 1990": the month name, a blank, the year as the game prints numbers.
std::string gameDateText(int month, int year);
// Rebuilds GameState::gameDate from the world's month and year.
void refreshGameDate(GameState& state);

}  // namespace realm
