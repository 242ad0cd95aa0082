/*
 * Serves scripted draws from the front of a queue, logging each request before it is answered, and
 * moves a clock forward by the delays asked for.
 */
#include "support/fakes.hpp"

#include <string>

namespace realm::testing {

double ScriptedRandom::next() {
  if (values_.empty()) throw DrawsExhausted();
  double value = values_.front();
  values_.pop_front();
  return value;
}

double ScriptedRandom::real() {
  calls.push_back({'r', 0});
  return next();
}

int ScriptedRandom::below(int n) {
  calls.push_back({'b', n});
  // Returns before next(), so no scripted value is used up.
  if (n <= 0) return 0;
  int value = static_cast<int>(next());
  if (value < 0 || value >= n)
    throw std::out_of_range("scripted draw " + std::to_string(value) + " outside 0.." +
                            std::to_string(n - 1));
  return value;
}

void FakeClock::delay(int milliseconds) {
  delayedMs += milliseconds;
  monotonic += milliseconds;
}

}  // namespace realm::testing
