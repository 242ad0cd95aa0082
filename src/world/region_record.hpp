#pragma once
#include <string>
#include <string_view>

#include "world/record_image.hpp"

namespace realm {

// One region: 136 bytes, record n of REGIONS.RLM is region n.
class RegionRecord : public RecordImage<136> {
 public:
  // string[25] at 0
  std::string regionName() const { return text(0, 25); }
  void setRegionName(std::string_view v) { setText(0, 25, v); }
  // sectors[1..6] at 26, 12 bytes each: development then credits
  double development(int k) const { return real(26 + 12 * (k - 1)); }
  void setDevelopment(int k, double v) { setReal(26 + 12 * (k - 1), v); }
  double credits(int k) const { return real(32 + 12 * (k - 1)); }
  void setCredits(int k, double v) { setReal(32 + 12 * (k - 1), v); }
  // Real48 at 98
  double men() const { return real(98); }
  void setMen(double v) { setReal(98, v); }
  // Real48 at 104
  double womenAndKids() const { return real(104); }
  void setWomenAndKids(double v) { setReal(104, v); }
  // array[1..4] of Real48 at 110: rebel troops, tanks, planes, ships
  double rebelForce(int k) const { return real(110 + 6 * (k - 1)); }
  void setRebelForce(int k, double v) { setReal(110 + 6 * (k - 1), v); }
  // integer at 134
  int owner() const { return integer(134); }
  void setOwner(int v) { setInteger(134, v); }
};

}  // namespace realm
