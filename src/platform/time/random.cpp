/*
 * Both draws advance the same engine, so a seed's results depend on call order.
 */
#include "platform/time/random.hpp"

namespace realm {

double SeededRandom::real() {
  return std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
}

int SeededRandom::below(int n) {
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}

}  // namespace realm
