#pragma once
#include <string>
#include <string_view>

#include "world/record_image.hpp"

namespace realm {

// The world: 183 bytes, the one record of WORLD.RLM.
class WorldRecord : public RecordImage<183> {
 public:
  // Real48 at 0
  double worldPopulation() const { return real(0); }
  void setWorldPopulation(double v) { setReal(0, v); }
  // Real48 at 6, percent
  double radiationLevel() const { return real(6); }
  void setRadiationLevel(double v) { setReal(6, v); }
  // Real48 at 12, percent
  double falloutCover() const { return real(12); }
  void setFalloutCover(double v) { setReal(12, v); }
  // string[160] at 18: "YY/MM/DD" of the last daily maintenance
  std::string maintenanceDate() const { return text(18, 160); }
  void setMaintenanceDate(std::string_view v) { setText(18, 160, v); }
  // integer at 179
  int month() const { return integer(179); }
  void setMonth(int v) { setInteger(179, v); }
  // integer at 181
  int year() const { return integer(181); }
  void setYear(int v) { setInteger(181, v); }
};

}  // namespace realm
