#pragma once
#include <cstdint>
#include <random>

// The game's one source of chance: stands in for the run-time's random
// generator. Every draw of the game goes through it, in the order the rules
// fix, so a scripted source can replay any outcome.

namespace realm {

class Random {
 public:
  virtual ~Random() = default;
  // A real drawn uniformly from [0, 1).
  virtual double real() = 0;
  // A whole number drawn uniformly from 0..n-1; 0 when n is 0 or less.
  virtual int below(int n) = 0;
};

// The generator used in play, seeded once at start-up.
class SeededRandom final : public Random {
 public:
  explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
  double real() override;
  int below(int n) override;

 private:
  std::mt19937_64 engine_;
};

}  // namespace realm
