#pragma once
#include "platform/time/random.hpp"

namespace realm::testing {

// A source of chance that never runs dry: reals and whole numbers cycle
// through fixed sequences, so a whole monthly turn comes out the same on
// every run from a fresh instance.
class RepeatingRandom : public Random {
 public:
  double real() override {
    static constexpr double kReals[] = {0.1, 0.6, 0.35, 0.9, 0.25};
    return kReals[reals_++ % 5];
  }
  int below(int n) override { return n <= 0 ? 0 : static_cast<int>(wholes_++ % static_cast<unsigned>(n)); }

 private:
  unsigned reals_ = 0;
  unsigned wholes_ = 0;
};

}  // namespace realm::testing
