#pragma once
#include <algorithm>
#include <cmath>

// The game's whole-number rules on reals.

namespace realm {

// Whole part: truncation toward zero, the result still a real.
inline double wholePart(double x) { return std::trunc(x); }

// Nearest whole number, halves away from zero.
inline double nearest(double x) { return std::round(x); }

// The whole part of the smaller of two reals; every capped quantity uses it.
inline double truncMin(double a, double b) { return std::trunc(std::min(a, b)); }

// A real converted to an int, saturating instead of overflowing; NaN is 0.
inline int clampToInt(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return 2147483647;
  if (x <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(x);
}

}  // namespace realm
