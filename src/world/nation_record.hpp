#pragma once
#include <string>
#include <string_view>

#include "world/record_image.hpp"

namespace realm {

// Indices of a nation's `forces` (and of a region's `rebelForces`).
inline constexpr int kTroops = 1;
inline constexpr int kTanks = 2;
inline constexpr int kPlanes = 3;
inline constexpr int kShips = 4;

// Indices of `nuclearForces`.
inline constexpr int kMinutemanSilos = 1;
inline constexpr int kMxSilos = 2;
inline constexpr int kSubmarines = 3;
inline constexpr int kBombers = 4;
inline constexpr int kSpacePlatforms = 5;

// One nation: 444 bytes, record n of NATIONS.RLM is nation n.
class NationRecord : public RecordImage<444> {
 public:
  // string[25] at 0
  std::string leaderName() const { return text(0, 25); }
  void setLeaderName(std::string_view v) { setText(0, 25, v); }
  // string[25] at 26
  std::string nationName() const { return text(26, 25); }
  void setNationName(std::string_view v) { setText(26, 25, v); }
  // array[1..4] of Real48 at 52: troops, tanks, planes, ships
  double force(int k) const { return real(52 + 6 * (k - 1)); }
  void setForce(int k, double v) { setReal(52 + 6 * (k - 1), v); }
  double troops() const { return force(kTroops); }
  // array[1..5] of Real48 at 76
  double nuclearForce(int k) const { return real(76 + 6 * (k - 1)); }
  void setNuclearForce(int k, double v) { setReal(76 + 6 * (k - 1), v); }
  // Real48 at 106, percent 0..99
  double nuclearDefense() const { return real(106); }
  void setNuclearDefense(double v) { setReal(106, v); }
  // array[1..3] of Real48 at 112: home, allies, friends
  double retaliationLevel(int k) const { return real(112 + 6 * (k - 1)); }
  void setRetaliationLevel(int k, double v) { setReal(112 + 6 * (k - 1), v); }
  // array[1..20] of char at 130: posture toward nation j
  char relation(int j) const { return character(130 + (j - 1)); }
  void setRelation(int j, char v) { setCharacter(130 + (j - 1), v); }
  // Real48 at 150
  double socialSpending() const { return real(150); }
  void setSocialSpending(double v) { setReal(150, v); }
  // Real48 at 156
  double treasury() const { return real(156); }
  void setTreasury(double v) { setReal(156, v); }
  // Real48 at 162
  double intelligenceAccuracy() const { return real(162); }
  void setIntelligenceAccuracy(double v) { setReal(162, v); }
  // array[1..20] of Real48 at 168: ships on embargo against nation j
  double embargoShips(int j) const { return real(168 + 6 * (j - 1)); }
  void setEmbargoShips(int j, double v) { setReal(168 + 6 * (j - 1), v); }
  // integer at 288
  int lastNewsMonth() const { return integer(288); }
  void setLastNewsMonth(int v) { setInteger(288, v); }
  // integer at 290
  int attacksLeft() const { return integer(290); }
  void setAttacksLeft(int v) { setInteger(290, v); }
  // array[1..6] of Real48 at 292
  double domesticStockpile(int k) const { return real(292 + 6 * (k - 1)); }
  void setDomesticStockpile(int k, double v) { setReal(292 + 6 * (k - 1), v); }
  // array[1..6] of Real48 at 328
  double tradeStockpile(int k) const { return real(328 + 6 * (k - 1)); }
  void setTradeStockpile(int k, double v) { setReal(328 + 6 * (k - 1), v); }
  // array[1..6] of Real48 at 364
  double askingPrice(int k) const { return real(364 + 6 * (k - 1)); }
  void setAskingPrice(int k, double v) { setReal(364 + 6 * (k - 1), v); }
  // array[1..6] of Real48 at 400: positive exports, negative import quota
  double exportImportLevel(int k) const { return real(400 + 6 * (k - 1)); }
  void setExportImportLevel(int k, double v) { setReal(400 + 6 * (k - 1), v); }
  // Real48 at 436
  double taxRate() const { return real(436); }
  void setTaxRate(double v) { setReal(436, v); }
  // integer at 442
  int spyOperationsLeft() const { return integer(442); }
  void setSpyOperationsLeft(int v) { setInteger(442, v); }
};

}  // namespace realm
